// The printed social-tax forms: the individual card of an employee and the quarterly calculation
// of advance payments, filled with the shipped templates from a created database and read back
// from the saved files by an independent reader; their arithmetic as tables of cases; and the
// agreement of the two forms with each other and with the stored rows.
#include "esn_forms_fixture.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "taxes/esn_forms/esn_advance_form.h"
#include "taxes/esn_forms/esn_card_form.h"
#include "taxes/esn_forms/esn_forms.h"

#include "reports/ods_reader.h"
#include "support/form_pairs.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <functional>
#include <map>

#include <gtest/gtest.h>

namespace {

using namespace esnforms;

Money rub(const char* text) {
    return Money::fromText(QString::fromLatin1(text));
}

TEST(EsnFormsRules, WholeRoublesHalvesGoToTheEvenRouble) {
    const struct {
        const char* amount;
        const char* printed;
    } cases[] = {
        {"1234.50", "1234"}, {"1235.50", "1236"}, {"1234.49", "1234"}, {"1234.51", "1235"},
        {"0.50", "0"},       {"1.50", "2"},       {"-2.50", "-2"},     {"0", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(printedRoubles(rub(c.amount)), rub(c.printed)) << c.amount;
}

TEST(EsnFormsRules, QuartersAndTheirAnswers) {
    EXPECT_EQ(quarterMonths(1).x, 1);
    EXPECT_EQ(quarterMonths(2).y, 5);
    EXPECT_EQ(quarterMonths(4).w, 12);
    const struct {
        const char* typed;
        std::optional<int> quarter;
    } cases[] = {{"1", 1}, {" 4 ", 4}, {"0", std::nullopt}, {"5", std::nullopt}, {"два", std::nullopt},
                 {"", std::nullopt}, {"2.5", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(parseQuarter(QString::fromUtf8(c.typed)), c.quarter) << c.typed;
}

TEST(EsnFormsRules, PeriodsOfTheQuarterAddUp) {
    AdvanceYear months{};
    for (int m = 1; m <= 12; ++m) {
        months[size_t(m - 1)].olderBase = Money::fromRoubles(m);
        months[size_t(m - 1)].funded2 = Money::fromRoubles(100 * m);
    }
    const AdvanceSheet q2 = sumPeriods(months, 2);
    // Start of the year to June, April to June, April, May, June.
    const int expected[kPeriods] = {21, 15, 4, 5, 6};
    for (int p = 0; p < kPeriods; ++p) {
        EXPECT_EQ(q2.olderBase[size_t(p)], Money::fromRoubles(expected[p])) << p;
        EXPECT_EQ(q2.funded2[size_t(p)], Money::fromRoubles(100 * expected[p])) << p;
    }
    const AdvanceSheet q4 = sumPeriods(months, 4);
    EXPECT_EQ(q4.olderBase[0], Money::fromRoubles(78));
    EXPECT_EQ(q4.olderBase[1], Money::fromRoubles(33));
}

TEST(EsnFormsRules, CardRowOfAMonth) {
    EXPECT_EQ(cardRow(1) + 1, 16);
    EXPECT_EQ(cardRow(3) + 1, 20);
    EXPECT_EQ(cardRow(12) + 1, 38);
    CardMonth m;
    m.vsego = rub("31000");
    m.boln = rub("5000");
    m.komp = rub("2000");
    m.travm = rub("300");
    m.base = rub("25000");
    m.s14 = rub("5500");
    const auto cells = cardMonthCells(m, 22, 0);
    std::map<int, Money> byColumn;
    for (const CardCell& c : cells)
        byColumn[c.column] = c.value;
    EXPECT_EQ(byColumn[2], rub("31000"));      // C
    EXPECT_EQ(byColumn[4], rub("7300"));       // E: sick pay, compensation, aid
    EXPECT_EQ(byColumn[6], rub("23700"));      // G = C − E
    EXPECT_EQ(byColumn[17], rub("25000"));     // R
    EXPECT_EQ(byColumn[18], rub("22"));        // S
    EXPECT_EQ(byColumn[21], rub("5500"));      // V
    EXPECT_EQ(byColumn[32], rub("5000"));      // AG: the fund's sick pay as stored
    EXPECT_EQ(ratePercent(rub("0.22")), 22);
    EXPECT_EQ(ratePercent(rub("0.06")), 6);
}

// ---- the forms against a database ----

struct Read {
    odsread::Document doc;
    const odsread::Sheet& sheet() const { return doc.sheet(QStringLiteral("Лист1")); }
    double number(int column, int row1) const {
        const odsread::Cell* c = sheet().at(column, row1 - 1);
        return c ? c->value.toDouble() : 0.0;
    }
    bool filled(int column, int row1) const {
        const odsread::Cell* c = sheet().at(column, row1 - 1);
        return c && !c->valueType.isEmpty();
    }
    QString text(int column, int row1) const { return sheet().text(column, row1 - 1); }
    const odsread::Cell* named(const QString& name) const {
        static const QRegularExpression address(QStringLiteral("^\\$?([^.]+)\\.\\$([A-Z]+)\\$(\\d+)$"));
        const auto m = address.match(doc.names.value(name));
        if (!m.hasMatch())
            return nullptr;
        int column = 0;
        for (QChar ch : m.captured(2))
            column = column * 26 + (ch.unicode() - u'A' + 1);
        return doc.sheet(m.captured(1)).at(column - 1, m.captured(3).toInt() - 1);
    }
    QString namedText(const QString& name) const {
        const odsread::Cell* c = named(name);
        if (!c)
            return {};
        return !c->text.isEmpty() ? c->text : !c->dateValue.isEmpty() ? c->dateValue.left(10) : c->value;
    }
};

class EsnForms : public ::testing::Test {
protected:
    EsnForms() {
        esnfix::addEnterprise(db.dm());
        formsDir = db.home().file(QStringLiteral("forms/"));
        outDir = db.home().file(QStringLiteral("local/"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        for (const QString& name : {kCardTemplate, kAdvanceTemplate})
            EXPECT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                    QDir(formsDir + kTemplatesFolder).filePath(name)));
    }

    ReportResult card(int idn, int month, int year = 2012) {
        CardRequest r;
        r.idn = idn;
        r.year = year;
        r.month = month;
        r.employer = 1;
        r.formsDir = formsDir;
        r.outDir = outDir;
        return writeCard(db.dm(), r);
    }
    ReportResult advance(int quarter, int year = 2012) {
        AdvanceRequest r;
        r.year = year;
        r.quarter = quarter;
        r.employer = 1;
        r.formsDir = formsDir;
        r.outDir = outDir;
        return writeAdvance(db.dm(), r);
    }

    TestDb db;
    QString formsDir, outDir;
};

TEST_F(EsnForms, TheCardsNamedCellsComeFromThePerson) {
    const ReportResult result = card(1, 3);
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // The folder of the cards did not exist: it is made.
    const QString path =
        outDir + QStringLiteral("Индивидуальные карты ЕСН/Алексеева Анна Ивановна (№1)_2012_3 работодатель 1.ods");
    ASSERT_EQ(result.paths, QStringList{path});
    const Read f{odsread::read(path)};
    const std::pair<const char*, const char*> texts[] = {
        {"fio", "Алексеева Анна Ивановна"},
        {"pol", "Ж"},
        {"god", "2012"},
        {"data_roj", "1960-03-05"},
        {"inn", "370200112233"},
        {"strah", "012-345-678 01"},
        {"pas_ser", "24 05"},
        {"pasp_nom", "123451"},
        {"pasp_kem_kogda", "ОВД Ленинского р-на г. Иваново  01.06.2005"},
        {"adres", ",153000,Ивановская обл,,Иваново г,,Ленина ул,1,,12"},
        // Born in 1960: the older rate line, whatever the stored age group ("2") says.
        {"t_str", "22"},
        {"t_nak", "0"},
    };
    for (const auto& [name, value] : texts)
        EXPECT_EQ(f.namedText(QString::fromLatin1(name)), QString::fromUtf8(value)) << name;
    EXPECT_EQ(f.named(QStringLiteral("data_roj"))->valueType, QStringLiteral("date"));

    // Working month 3: rows 16, 18 and 20 only.
    for (int row : {16, 18, 20})
        EXPECT_TRUE(f.filled(2, row)) << row;
    for (int row : {22, 24, 38})
        EXPECT_FALSE(f.filled(2, row)) << row;
    // February: 31 000 paid, 5 000 sick pay from the fund and 1 000 for the days the employer pays.
    EXPECT_DOUBLE_EQ(f.number(2, 18), 31000.00);  // C
    EXPECT_DOUBLE_EQ(f.number(3, 18), 0.0);       // D
    EXPECT_DOUBLE_EQ(f.number(4, 18), 5000.00);   // E
    EXPECT_DOUBLE_EQ(f.number(6, 18), 26000.00);  // G
    EXPECT_DOUBLE_EQ(f.number(17, 18), 25000.00); // R: the year's base column
    EXPECT_DOUBLE_EQ(f.number(21, 18), 5500.00);  // V = 22 % of R
    EXPECT_DOUBLE_EQ(f.number(22, 18), 0.0);      // W
    // AG "за счет ФСС": the fund's sick pay as stored; the employer's 1 000 are no part of it.
    EXPECT_DOUBLE_EQ(f.number(32, 18), 5000.00);
    EXPECT_DOUBLE_EQ(f.number(13, 18), 0.0);      // N: no federal budget part in 2012
    EXPECT_DOUBLE_EQ(f.number(15, 18), 1275.00);  // P: 5.1 %
    EXPECT_DOUBLE_EQ(f.number(14, 18), 725.00);   // O: 2.9 %
    // March: compensation and aid are exempt.
    EXPECT_DOUBLE_EQ(f.number(4, 20), 2500.00);
    // The year so far beneath each month (row 19 beneath February): January's and February's.
    EXPECT_EQ(f.sheet().at(2, 18)->formula, QStringLiteral("of:=IF(ISBLANK([.C18]);\"\";[.C17]+[.C18])"));
}

TEST_F(EsnForms, TheCardsRatesAndContributionsAgreeForEveryEmployee) {
    // The printed rate line is the row the stored contributions were computed with: V = R × S %
    // and W = R × T % in every month, for the older and the younger employee alike.
    for (int idn : {1, 2, 3}) {
        SCOPED_TRACE(idn);
        const ReportResult result = card(idn, 12);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        const Read f{odsread::read(result.paths.first())};
        const double strah = f.named(QStringLiteral("t_str"))->value.toDouble();
        const double nakop = f.named(QStringLiteral("t_nak"))->value.toDouble();
        EXPECT_EQ(strah + nakop, 22.0);
        for (int m = 1; m <= 12; ++m) {
            const int row = 2 * m + 14;
            EXPECT_NEAR(f.number(21, row), f.number(17, row) * strah / 100.0, 0.005) << m;
            EXPECT_NEAR(f.number(22, row), f.number(17, row) * nakop / 100.0, 0.005) << m;
            EXPECT_DOUBLE_EQ(f.number(18, row), strah) << m;
        }
    }
    const Read young{odsread::read(card(2, 12).paths.first())};
    EXPECT_EQ(young.namedText(QStringLiteral("inn")), QStringLiteral("не присвоен"));
    EXPECT_EQ(young.namedText(QStringLiteral("strah")), QStringLiteral("не присвоен"));
    EXPECT_EQ(young.namedText(QStringLiteral("t_str")), QStringLiteral("16"));
    EXPECT_DOUBLE_EQ(young.number(2, 16), 0.0) << "a month without a row prints zeros";
    EXPECT_TRUE(young.filled(2, 16));
}

TEST_F(EsnForms, RefusalsOfTheCard) {
    EXPECT_EQ(card(1, 3, 2005).error, kOldYearRefused);
    EXPECT_FALSE(card(99, 3).ok());
    QFile::remove(QDir(formsDir + kTemplatesFolder).filePath(kCardTemplate));
    const ReportResult noTemplate = card(1, 3);
    EXPECT_FALSE(noTemplate.ok());
    EXPECT_FALSE(QDir(outDir + QStringLiteral("Индивидуальные карты ЕСН")).exists());
}

TEST_F(EsnForms, TheQuarterlyFormCountsAndSumsTheQuarter) {
    const struct {
        int quarter;
        double mensOld, mensYoung;
    } counts[] = {
        // April to June: Алексеева (older) and Борисов (younger); Васильев's May row has no
        // pay, and employer 2's employee is not counted.
        {2, 1, 1},
        // The fourth quarter counts everyone paid in the year.
        {4, 2, 1},
        {1, 1, 0},
    };
    for (const auto& c : counts) {
        SCOPED_TRACE(c.quarter);
        const ReportResult result = advance(c.quarter);
        ASSERT_TRUE(result.ok()) << result.error.toStdString();
        EXPECT_EQ(result.paths, QStringList{outDir + QStringLiteral("ЕСН-%1кв. 2012 работодатель 1.ods").arg(c.quarter)});
        const Read f{odsread::read(result.paths.first())};
        EXPECT_EQ(f.named(QStringLiteral("mens_old"))->value.toDouble(), c.mensOld);
        EXPECT_EQ(f.named(QStringLiteral("mens_young"))->value.toDouble(), c.mensYoung);
        EXPECT_EQ(f.text(4, 1), QStringLiteral("ООО ТПМ \"Орлеста\" %1 кв.").arg(c.quarter));
    }

    const Read q2{odsread::read(advance(2).paths.first())};
    // Older bases: start of the year (30 000 + 25 000 + 29 500 + 1 234.50 + 1 235.50 + 40 000),
    // the quarter, April (1 234.50 → 1 234), May (1 235.50 → 1 236), June.
    const double olderBase[] = {126970, 42470, 1234, 1236, 40000};
    const double youngerBase[] = {61000, 61000, 20000, 20000, 21000};
    for (int p = 0; p < kPeriods; ++p) {
        EXPECT_EQ(q2.number(kOlderColumn, kBaseRow + 1 + p), olderBase[p]) << p;
        EXPECT_EQ(q2.number(kYoungerColumn, kBaseRow + 1 + p), youngerBase[p]) << p;
        // Group 1 owes no funded part.
        EXPECT_TRUE(q2.filled(kOlderColumn, kFundedRow + 1 + p));
        EXPECT_EQ(q2.number(kOlderColumn, kFundedRow + 1 + p), 0.0);
        // The totals are the insurance and the funded parts.
        EXPECT_NEAR(q2.number(kYoungerColumn, kTotalRow + 1 + p),
                    q2.number(kYoungerColumn, kInsuranceRow + 1 + p) + q2.number(kYoungerColumn, kFundedRow + 1 + p), 1.0);
    }
    // The younger group's contributions of June: 16 % and 6 % of 21 000.
    EXPECT_EQ(q2.number(kYoungerColumn, kInsuranceRow + 5), 3360);
    EXPECT_EQ(q2.number(kYoungerColumn, kFundedRow + 5), 1260);
}

TEST_F(EsnForms, TheQuarterlyFormAgreesWithTheCards) {
    // The older employees' insurance part from the start of the year equals what their cards
    // print in column V up to the quarter's last month, and the younger's funded part column W.
    const Read q3{odsread::read(advance(3).paths.first())};
    double olderInsurance = 0, youngerFunded = 0;
    for (int idn : {1, 2, 3}) {
        const Read c{odsread::read(card(idn, 9).paths.first())};
        for (int m = 1; m <= 9; ++m) {
            if (esnfix::person(idn).birth.year() < 1967)
                olderInsurance += c.number(21, 2 * m + 14);
            else
                youngerFunded += c.number(22, 2 * m + 14);
        }
    }
    EXPECT_EQ(q3.number(kOlderColumn, kInsuranceRow + 1), double(qRound64(olderInsurance)));
    EXPECT_EQ(q3.number(kYoungerColumn, kFundedRow + 1), double(qRound64(youngerFunded)));
}

TEST_F(EsnForms, AYearOfThreeRateGroupsPrintsNoBases) {
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into TYPE_STRAH (IDN, GOD, POL, DATE_START, DATE_END, STRAH, NAKOP, TYPE_NALOG) "
                              "values (\"3\", 2012, \"1\", \"01-JAN-2013\", \"31-DEC-2013\", 10, 6, 1)"));
    });
    const Read q2{odsread::read(advance(2).paths.first())};
    for (int p = 0; p < kPeriods; ++p) {
        EXPECT_EQ(q2.number(kOlderColumn, kBaseRow + 1 + p), 0.0);
        EXPECT_EQ(q2.number(kYoungerColumn, kBaseRow + 1 + p), 0.0);
    }
    EXPECT_GT(q2.number(kOlderColumn, kTotalRow + 1), 0.0) << "the contributions are still summed";
}

TEST_F(EsnForms, RefusalsOfTheQuarterlyForm) {
    for (int quarter : {0, 5})
        EXPECT_EQ(advance(quarter).error, kWrongQuarter);
    EXPECT_EQ(advance(2, 2004).error, kOldYearRefused);
    EXPECT_FALSE(QDir(outDir).exists()) << "nothing is written";
}

// Pairs of social-tax forms that hold different things get different files: each is written, and
// the first still holds its own figures after the second (two employees of one name once shared
// "<fio>_<year>_<month>.ods", and every employer's quarter "ЕСН-<q>кв.ods").
TEST_F(EsnForms, FormsOfDifferentContentNeverShareAFile) {
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into rabotodat (idn, naim_short, type_nalog) values (2, ?, 1)"),
               {QStringLiteral("ООО \"Второй\"")});
    });
    // A namesake of Алексеева Анна Ивановна (idn 1) with other pay; Алексеева also paid by employer 2.
    esnfix::addPerson(db.dm(), {5, "Алексеева", "Анна", "Ивановна", "Ж", QDate(1985, 7, 7), "3", "370200990011",
                                "012-345-678 05"});
    esnfix::addMonth(db.dm(), {5, 1, 12000.00, 12000.00});
    esnfix::addMonth(db.dm(), {1, 1, 7000.00, 7000.00, 0, 0, 0, 0, 2});
    esnfix::addMonth(db.dm(), {4, 2, 8000.00, 8000.00, 0, 0, 0, 0, 2});

    const auto cardOf = [&](int idn, int employer, int month = 3) {
        CardRequest r;
        r.idn = idn;
        r.year = 2012;
        r.month = month;
        r.employer = employer;
        r.formsDir = formsDir;
        r.outDir = outDir;
        return writeCard(db.dm(), r);
    };
    const auto advanceOf = [&](int employer, int quarter = 1) {
        AdvanceRequest r;
        r.year = 2012;
        r.quarter = quarter;
        r.employer = employer;
        r.formsDir = formsDir;
        r.outDir = outDir;
        return writeAdvance(db.dm(), r);
    };
    expectFormsKeepTheirOwnFiles({
        {"two employees of one name", [&] { return cardOf(1, 1); }, [&] { return cardOf(5, 1); }},
        {"one employee at two employers", [&] { return cardOf(1, 1); }, [&] { return cardOf(1, 2); }},
        {"one card up to two months", [&] { return cardOf(1, 1, 3); }, [&] { return cardOf(1, 1, 6); }},
        {"two employers' quarters", [&] { return advanceOf(1); }, [&] { return advanceOf(2); }},
    });
}

TEST_F(EsnForms, TheBatchVerbsWriteWhatTheEnginesWrite) {
    const QString batchDir = db.home().file(QStringLiteral("batch/"));
    const QString base = db.path();
    const CliRun cardRun = runCliWith({"esn-card", "--idn", "1", "--year", "2012", "--month", "3", "--main", base,
                                       "--forms", formsDir, "--out", batchDir});
    ASSERT_EQ(cardRun.code, 0) << cardRun.err.toStdString();
    const QString cardPath =
        batchDir + QStringLiteral("Индивидуальные карты ЕСН/Алексеева Анна Ивановна (№1)_2012_3 работодатель 1.ods");
    EXPECT_EQ(cardRun.out.trimmed(), cardPath);
    const CliRun advanceRun = runCliWith({"esn-advance", "--year", "2012", "--quarter", "2", "--employer", "1",
                                          "--main", base, "--forms", formsDir, "--out", batchDir});
    ASSERT_EQ(advanceRun.code, 0) << advanceRun.err.toStdString();
    EXPECT_EQ(advanceRun.out.trimmed(), batchDir + QStringLiteral("ЕСН-2кв. 2012 работодатель 1.ods"));

    const CliRun wrong = runCliWith({"esn-advance", "--year", "2012", "--quarter", "x", "--employer", "1", "--main",
                                     base, "--forms", formsDir, "--out", batchDir});
    EXPECT_EQ(wrong.code, 1);
    EXPECT_TRUE(wrong.err.contains(kWrongQuarter));
    EXPECT_EQ(runCliWith({"esn-advance", "--year", "2012", "--employer", "1", "--main", base}).code, 2);
    EXPECT_EQ(runCliWith({"esn-card", "--year", "2012", "--main", base}).code, 2);

    // The same forms through the engines: cell for cell.
    const Read engineCard{odsread::read(card(1, 3).paths.first())};
    const Read batchCard{odsread::read(cardPath)};
    EXPECT_EQ(batchCard.sheet().cells.size(), engineCard.sheet().cells.size());
    for (const auto& [at, cell] : engineCard.sheet().cells) {
        const odsread::Cell* other = batchCard.sheet().at(at.first, at.second);
        ASSERT_NE(other, nullptr);
        EXPECT_EQ(other->value, cell.value) << at.first << "," << at.second;
        EXPECT_EQ(other->text, cell.text) << at.first << "," << at.second;
    }
    const Read engineAdvance{odsread::read(advance(2).paths.first())};
    const Read batchAdvance{odsread::read(batchDir + QStringLiteral("ЕСН-2кв. 2012 работодатель 1.ods"))};
    for (int row = 1; row <= 24; ++row)
        for (int column : {kOlderColumn, kYoungerColumn})
            EXPECT_EQ(batchAdvance.number(column, row), engineAdvance.number(column, row)) << row;
}

} // namespace
