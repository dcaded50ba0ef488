// The pension-contribution shares: the share rule and the report's row formulas as tables, the
// transferred sums stored and replaced per year and employer, the two reports read back from
// the saved files (the employees' shares add up to what was transferred), and the window: it
// opens on the working year, a year change clears and reloads every box, a failed save makes
// no report.
#include "esn_forms_fixture.h"
#include "app/open_saved_form.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "taxes/pension_shares/TF_PFR_vznos.h"
#include "taxes/pension_shares/pension_shares.h"
#include "taxes/pension_shares/pension_shares_report.h"
#include "taxes/pension_shares/pension_shares_store.h"

#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

namespace {

using namespace pfrshares;

Money rub(const char* text) {
    return Money::fromText(QString::fromLatin1(text));
}

TEST(PensionSharesRules, TheShareOfAMonth) {
    const struct {
        const char* transferred;
        const char* accrued;
        double share;
    } cases[] = {
        {"0", "1000", 0.0},      // nothing transferred: every amount of the month is 0
        {"-5", "1000", 0.0},     // a negative sum is no transfer
        {"500", "0", 0.0},       // nothing accrued
        {"1000", "1000", 1.0},   // transferred as accrued
        {"1500", "1000", 1.5},
        {"333.33", "1000", 0.33333},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(shareOf(rub(c.transferred), rub(c.accrued)), c.share) << c.transferred << "/" << c.accrued;
    EXPECT_EQ(sharedAmount(rub("2200"), 0.5), rub("1100"));
    EXPECT_EQ(sharedAmount(rub("100"), 1.0 / 3.0), rub("33.3333"));
}

TEST(PensionSharesRules, TheRowFormulas) {
    std::map<int, QString> proportional, accrued;
    for (const FormulaCell& f : rowFormulas(4, false))
        proportional[f.column] = f.formula;
    for (const FormulaCell& f : rowFormulas(7, true))
        accrued[f.column] = f.formula;
    const std::pair<int, const char*> expected[] = {
        {1, "=F4+H4"},      {2, "=G4+I4"},      {3, "=J4+L4"},       {4, "=K4+M4"},       {5, "=N4+P4+R4"},
        {6, "=O4+Q4+S4"},   {7, "=T4+V4+X4"},   {8, "=U4+W4+Y4"},    {9, "=Z4+AB4+AD4"},  {10, "=AA4+AC4+AE4"},
        {11, "=AF4+AH4+AJ4"}, {12, "=AG4+AI4+AK4"}, {38, "=B4+D4"}, {39, "=C4+E4"},
    };
    EXPECT_EQ(proportional.size(), std::size(expected));
    for (const auto& [column, formula] : expected)
        EXPECT_EQ(proportional[column], QString::fromLatin1(formula)) << column;
    EXPECT_EQ(accrued[37], QStringLiteral("=B7+D7"));
    EXPECT_EQ(accrued[38], QStringLiteral("=C7+E7"));
    EXPECT_EQ(accrued.count(39), 0u);
    EXPECT_EQ(insuranceColumn(1), 13); // January N
    EXPECT_EQ(fundedColumn(12), 36);   // December AK
}

YearTransfers transfers(std::initializer_list<std::tuple<int, const char*, const char*>> months) {
    YearTransfers t{};
    for (const auto& [m, str, nak] : months)
        t[size_t(m - 1)] = {rub(str), rub(nak)};
    return t;
}

class PensionShares : public ::testing::Test {
protected:
    PensionShares() {
        esnfix::addEnterprise(db.dm());
        formsDir = db.home().file(QStringLiteral("forms/"));
        outDir = db.home().file(QStringLiteral("local"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        for (const QString& name : {kProportionalTemplate, kAccruedTemplate})
            EXPECT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                    QDir(formsDir + kTemplatesFolder).filePath(name)));
    }

    odsread::Document report(bool autumnOnly, bool accruedAmounts) {
        ReportRequest r;
        r.year = 2012;
        r.employer = 1;
        r.paidInAutumnOnly = autumnOnly;
        r.accruedAmounts = accruedAmounts;
        r.formsDir = formsDir;
        r.outDir = outDir;
        const ReportResult result = writeReport(db.dm(), r);
        EXPECT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.paths, QStringList{QDir(outDir).filePath(reportFileName(r))});
        return odsread::read(result.paths.value(0));
    }

    // What the month rows accrued: S14 + S12 and N2 of an employee, as stored.
    MonthAccrued accrued(int idn, int month) {
        const fb::Table t = db.dm().Temp.fetchAll(
            QStringLiteral("select coalesce(s14,0)+coalesce(s12,0), coalesce(n2,0) from esn where idn=? and god=2012 "
                           "and mes=? and rabotodat=1"),
            {idn, month});
        db.dm().Temp.close();
        if (t.rows.empty())
            return {};
        return {Money::fromDouble(t.rows[0][0].toDouble()), Money::fromDouble(t.rows[0][1].toDouble())};
    }

    TestDb db;
    QString formsDir, outDir;
};

TEST_F(PensionShares, SavingAYearReplacesItsTwelveRowsOnly) {
    ASSERT_TRUE(saveTransfers(db.dm(), 2011, 1, transfers({{1, "700", "70"}})));
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 2, transfers({{1, "800", "80"}})));
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, transfers({{1, "100", "10"}, {12, "1200.55", "0"}})));
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, transfers({{2, "200", "20"}})));
    const YearTransfers t = readTransfers(db.dm(), 2012, 1);
    EXPECT_EQ(t[0].str, Money()) << "the year's earlier rows are replaced";
    EXPECT_EQ(t[1].str, rub("200"));
    EXPECT_EQ(t[1].nak, rub("20"));
    EXPECT_EQ(t[11].str, Money());
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from spr_pfr_vz where god=2012 and rab=1")).toInt(), 12);
    EXPECT_EQ(readTransfers(db.dm(), 2011, 1)[0].str, rub("700"));
    EXPECT_EQ(readTransfers(db.dm(), 2012, 2)[0].nak, rub("80"));

    // A failure in the middle of the unit leaves the stored year as it was.
    EXPECT_THROW(db.dm().runUnitOrThrow([](UnitOfWork& u) {
        writeTransfers(u, 2012, 1, transfers({{3, "300", "30"}}));
        u.exec(QStringLiteral("insert into spr_pfr_vz (god, mes, str, nak, rab) values (2012, 3, 1, 1, 1)"));
    }),
                 std::exception);
    EXPECT_EQ(readTransfers(db.dm(), 2012, 1)[1].str, rub("200"));
    EXPECT_EQ(readTransfers(db.dm(), 2012, 1)[2].str, Money());
}

TEST_F(PensionShares, TheEmployeesSharesAddUpToWhatWasTransferred) {
    // January: insurance 0 transferred (share 0); April: twice the accrued insurance and half the
    // funded part; June: exactly as accrued.
    const YearAccrued totals = readAccruedTotals(db.dm(), 2012, 1);
    const Money aprilInsurance = totals[3].insurance, aprilFunded = totals[3].funded;
    YearTransfers t{};
    t[0] = {Money(), rub("0")};
    t[3] = {aprilInsurance + aprilInsurance, Money::fromUnits(aprilFunded.units() / 2)};
    t[5] = {totals[5].insurance, totals[5].funded};
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, t));

    const odsread::Document doc = report(false, false);
    const odsread::Sheet& s = doc.sheet(QStringLiteral("Лист1"));
    EXPECT_EQ(s.text(0, 0), QStringLiteral("Год: 2012"));
    // The whole year list, in its order; the employee of employer 2 is not on it.
    EXPECT_EQ(s.text(0, 3), QStringLiteral("Алексеева Анна Ивановна"));
    EXPECT_EQ(s.text(0, 4), QStringLiteral("Борисов Борис Борисович"));
    EXPECT_EQ(s.text(0, 5), QStringLiteral("Васильев Виктор Петрович"));
    EXPECT_EQ(s.text(0, 6), QString());

    const auto value = [&s](int column, int row) { return s.at(column, row) ? s.at(column, row)->value.toDouble() : -1.0; };
    for (int row = 3; row <= 5; ++row) {
        EXPECT_EQ(value(insuranceColumn(1), row), 0.0) << "STR 0 gives share 0";
        EXPECT_EQ(value(insuranceColumn(2), row), 0.0) << "a month without a transfer";
        EXPECT_EQ(s.at(1, row)->formula, QStringLiteral("of:=[.F%1]+[.H%1]").arg(row + 1));
        EXPECT_EQ(s.at(38, row)->formula, QStringLiteral("of:=[.B%1]+[.D%1]").arg(row + 1));
    }
    // Each month's shares over the employees add up to the sum transferred.
    for (int m : {4, 6}) {
        double insurance = 0, funded = 0;
        for (int row = 3; row <= 5; ++row) {
            insurance += value(insuranceColumn(m), row);
            funded += value(fundedColumn(m), row);
        }
        EXPECT_NEAR(insurance, t[size_t(m - 1)].str.toDouble(), 0.001) << m;
        EXPECT_NEAR(funded, t[size_t(m - 1)].nak.toDouble(), 0.001) << m;
    }
    // Shares of 1 give the accrued amounts themselves; an employee without a row gets 0.
    EXPECT_DOUBLE_EQ(value(insuranceColumn(6), 3), accrued(1, 6).insurance.toDouble());
    EXPECT_DOUBLE_EQ(value(insuranceColumn(6), 5), 0.0);
    EXPECT_DOUBLE_EQ(value(insuranceColumn(4), 4), 2 * accrued(2, 4).insurance.toDouble());
}

TEST_F(PensionShares, OnlyWhatWasAccrued) {
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, transfers({{2, "1", "1"}})));
    const odsread::Document doc = report(false, true);
    const odsread::Sheet& s = doc.sheet(QStringLiteral("Лист1"));
    EXPECT_DOUBLE_EQ(s.at(insuranceColumn(2), 3)->value.toDouble(), accrued(1, 2).insurance.toDouble());
    EXPECT_DOUBLE_EQ(s.at(fundedColumn(5), 4)->value.toDouble(), accrued(2, 5).funded.toDouble());
}

TEST_F(PensionShares, TheAccruedReportListsThoseWithPayInTheAutumn) {
    const odsread::Document doc = report(true, false);
    const odsread::Sheet& s = doc.sheet(QStringLiteral("Лист1"));
    // Борисов (October) and Васильев (November); Алексеева was paid only up to June.
    EXPECT_EQ(s.text(0, 3), QStringLiteral("Борисов Борис Борисович"));
    EXPECT_EQ(s.text(0, 4), QStringLiteral("Васильев Виктор Петрович"));
    EXPECT_EQ(s.text(0, 5), QString());
    EXPECT_DOUBLE_EQ(s.at(insuranceColumn(10), 3)->value.toDouble(), accrued(2, 10).insurance.toDouble());
    EXPECT_EQ(s.at(37, 3)->formula, QStringLiteral("of:=[.B4]+[.D4]"));
    EXPECT_EQ(s.at(38, 4)->formula, QStringLiteral("of:=[.C5]+[.E5]"));
}

// The three reports of a year hold different things and keep a file each: the proportional one,
// the accrued amounts alone and the autumn's accrued report (all three were once saved as
// "расчет взносов в пфр_<year>_<employer>.ods", each over the one before).
TEST_F(PensionShares, TheThreeReportsKeepAFileEach) {
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, transfers({{2, "1", "1"}, {6, "100", "10"}})));
    const struct {
        bool autumnOnly, accruedAmounts;
    } kinds[] = {{false, false}, {false, true}, {true, false}};
    QStringList names;
    std::vector<std::map<std::pair<int, int>, QString>> written;
    const auto cells = [](const odsread::Document& doc) {
        std::map<std::pair<int, int>, QString> shown;
        for (const auto& [at, c] : doc.sheet(QStringLiteral("Лист1")).cells)
            if (!c.valueType.isEmpty() || !c.text.isEmpty())
                shown[at] = c.value + u'|' + c.text + u'|' + c.formula;
        return shown;
    };
    for (const auto& k : kinds) {
        ReportRequest r;
        r.year = 2012;
        r.employer = 1;
        r.paidInAutumnOnly = k.autumnOnly;
        r.accruedAmounts = k.accruedAmounts;
        names << reportFileName(r);
        written.push_back(cells(report(k.autumnOnly, k.accruedAmounts)));
    }
    EXPECT_EQ(names.size(), QSet<QString>(names.begin(), names.end()).size()) << names.join(u'|').toStdString();
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Each file still holds what its report wrote, whatever was written after it.
        EXPECT_EQ(cells(odsread::read(QDir(outDir).filePath(names[i]))), written[size_t(i)]) << names[i].toStdString();
        for (qsizetype j = 0; j < i; ++j)
            EXPECT_NE(written[size_t(i)], written[size_t(j)]) << i << " " << j;
    }
}

// ---- the window ----

QLineEdit* box(QWidget& w, const QString& name) {
    auto* b = w.findChild<QLineEdit*>(name);
    EXPECT_NE(b, nullptr) << name.toStdString();
    return b;
}

TEST_F(PensionShares, TheWindowOpensOnTheWorkingYearAndReloadsOnAYearChange) {
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, transfers({{3, "300", "30"}, {7, "700", "70"}})));
    ASSERT_TRUE(saveTransfers(db.dm(), 2011, 1, transfers({{3, "31", "3"}})));
    TF_PFR_vznos w(db.dm(), 1, 2012, formsDir, outDir);
    EXPECT_EQ(box(w, QStringLiteral("God"))->text(), QStringLiteral("2012"));
    EXPECT_EQ(box(w, QStringLiteral("S3"))->text(), QStringLiteral("300.00"));
    EXPECT_EQ(box(w, QStringLiteral("N7"))->text(), QStringLiteral("70.00"));

    // 2011 has no July: its box is cleared, not left at 2012's sum.
    box(w, QStringLiteral("God"))->setText(QStringLiteral("2011"));
    w.loadYear();
    EXPECT_EQ(w.year(), 2011);
    EXPECT_EQ(box(w, QStringLiteral("S3"))->text(), QStringLiteral("31.00"));
    EXPECT_EQ(box(w, QStringLiteral("S7"))->text(), QStringLiteral("0.00"));

    // A year cut short is no year: nothing is stored under it.
    box(w, QStringLiteral("God"))->setText(QStringLiteral("20"));
    w.loadYear();
    w.saveAndClose();
    EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Укажите год.")});
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from spr_pfr_vz where god=20")).toInt(), 0);
    EXPECT_NE(w.result(), QDialog::Accepted);
    box(w, QStringLiteral("God"))->setText(QStringLiteral("2011"));
    w.loadYear();

    // Saving without touching anything else writes what is shown, under the year shown.
    box(w, QStringLiteral("S5"))->setText(QStringLiteral("55,5"));
    w.saveAndClose();
    EXPECT_EQ(w.result(), QDialog::Accepted);
    EXPECT_EQ(readTransfers(db.dm(), 2011, 1)[4].str, rub("55.5"));
    EXPECT_EQ(readTransfers(db.dm(), 2011, 1)[2].str, rub("31"));
    EXPECT_EQ(readTransfers(db.dm(), 2012, 1)[6].str, rub("700"));
}

TEST_F(PensionShares, TheWindowsReportAndItsFailures) {
    QStringList opened;
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    {
        // Opened on another working year, the report is of the year chosen, and so is its name.
        TF_PFR_vznos w(db.dm(), 1, 2013, formsDir, outDir);
        box(w, QStringLiteral("God"))->setText(QStringLiteral("2012"));
        w.loadYear();
        box(w, QStringLiteral("S6"))->setText(QStringLiteral("1000"));
        w.findChild<QCheckBox*>(QStringLiteral("Check2"))->setChecked(true);
        w.findChild<QPushButton*>(QStringLiteral("Bt_End"))->click();
        ASSERT_EQ(opened.size(), 1);
        EXPECT_EQ(opened[0], QDir(outDir).filePath(QStringLiteral("расчет взносов в пфр (только начислено)_2012_1.ods")));
        EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Документ сохранён в \r\n") + opened[0]});
        EXPECT_EQ(readTransfers(db.dm(), 2012, 1)[5].str, rub("1000"));
        EXPECT_EQ(w.result(), QDialog::Accepted);
    }
    {
        // A save that fails makes no report and keeps the window open.
        db.dialogs().messages.clear();
        TF_PFR_vznos w(db.dm(), 1, 2012, formsDir, outDir);
        db.dm().releaseScratchStatements();
        db.dm().runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("drop table spr_pfr_vz")); });
        w.findChild<QPushButton*>(QStringLiteral("Bt_End"))->click();
        EXPECT_EQ(opened.size(), 1);
        EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
        EXPECT_NE(w.result(), QDialog::Accepted);
        // Esc asks first.
        db.dialogs().confirmAnswers = {false};
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(db.dialogs().questions.value(0), QStringLiteral("Желаете выйти без сохранения?"));
    }
    setSavedFormOpener(previous);
}

TEST_F(PensionShares, TheBatchVerbWritesWhatTheWindowWrites) {
    const YearAccrued totals = readAccruedTotals(db.dm(), 2012, 1);
    YearTransfers t{};
    t[3] = {totals[3].insurance + rub("100"), totals[3].funded};
    t[9] = {rub("1000"), rub("10")};
    ASSERT_TRUE(saveTransfers(db.dm(), 2012, 1, t));
    const odsread::Document fromEngine = report(false, false);
    const QString batchDir = db.home().file(QStringLiteral("batch"));
    const CliRun run = runCliWith({"pfr-shares", "--year", "2012", "--employer", "1", "--main", db.path(), "--forms",
                                   formsDir, "--out", batchDir});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.trimmed(), QDir(batchDir).filePath(QStringLiteral("расчет взносов в пфр_2012_1.ods")));
    const odsread::Document fromBatch = odsread::read(run.out.trimmed());
    const odsread::Sheet& a = fromEngine.sheet(QStringLiteral("Лист1"));
    const odsread::Sheet& b = fromBatch.sheet(QStringLiteral("Лист1"));
    EXPECT_EQ(a.cells.size(), b.cells.size());
    for (const auto& [at, cell] : a.cells) {
        const odsread::Cell* other = b.at(at.first, at.second);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->value, cell.value);
        EXPECT_EQ(other->formula, cell.formula);
    }
    const CliRun autumn = runCliWith({"pfr-shares", "--year", "2012", "--employer", "1", "--autumn", "--main",
                                      db.path(), "--forms", formsDir, "--out", batchDir});
    ASSERT_EQ(autumn.code, 0) << autumn.err.toStdString();
    EXPECT_EQ(odsread::read(autumn.out.trimmed()).sheet(QStringLiteral("Лист1")).text(0, 3),
              QStringLiteral("Борисов Борис Борисович"));
    EXPECT_EQ(runCliWith({"pfr-shares", "--employer", "1", "--main", db.path()}).code, 2);
}

} // namespace
