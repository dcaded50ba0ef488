// The social-tax page and the service menu on the demo enterprise: "Пересчет ЕСН" asks first and
// does nothing on Cancel; recalculated, the month holds what the salary cards posted; the page's
// rate captions for a year of two age groups and of three; its totals agree with the stored rows,
// and the summary form holds, cell for cell, what the page shows (read back from the saved file).
#include "app/TF_Main.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "reports/ods_reader.h"
#include "reports/template_install.h"
#include "data/working_period.h"
#include "support/cli_run.h"
#include "support/main_window_env.h"
#include "taxes/esn_recalc/esn_page_rates.h"
#include "taxes/esn_recalc/esn_summary_form.h"

#include "app/open_saved_form.h"
#include "support/qt_printers.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The contribution columns of esn that month() reads. The recalculation tests compare these
// columns before and after.
const QString kContributions = QStringLiteral("s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np");

class EsnPage : public ::testing::Test {
protected:
    // Every fixture test works on March 2012, employer 1, of the demo data, with the "Суммы ЕСН"
    // page at hand.
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << dialogs.messages.join(u'|').toStdString();
        window->chooseMonth(3);
        page = window->page(QStringLiteral("Суммы ЕСН"));
        ASSERT_NE(page, nullptr);
        dialogs.messages.clear();
    }

    // The month's contribution columns, row by row.
    std::vector<std::vector<double>> month() {
        // Rows are ordered by idn, so two snapshots compare employee for employee and row for row.
        const fb::Table t = env.dm().Temp.fetchAll(QStringLiteral("select ") + kContributions +
                                                   QStringLiteral(" from esn where god=2012 and mes=3 and rabotodat=1"
                                                                  " order by idn"));
        // The Temp connection is closed after each read so later statements of the program or the
        // test start from a fresh one.
        env.dm().Temp.close();
        std::vector<std::vector<double>> rows;
        for (const fb::Row& r : t.rows) {
            rows.emplace_back();
            for (const fb::Value& v : r)
                rows.back().push_back(v.toDouble());
        }
        return rows;
    }
    QString label(const char* name) { return page->findChild<QLabel*>(QString::fromLatin1(name))->text(); }
    QLineEdit* box(const char* name) { return page->findChild<QLineEdit*>(QString::fromLatin1(name)); }
    // Switching to index 0 first makes choosing the page a change of tab, unless the page itself
    // is at index 0. processEvents then runs the events the switch posted before captions are
    // read.
    void showPage() {
        window->pages()->setCurrentIndex(0);
        window->pages()->setCurrentWidget(page);
        QApplication::processEvents();
    }

    // Demo data with no second argument, unlike the service test below.
    MainWindowEnv env{MainWindowEnv::Data::Demo};
    TF_Main* window = &env.window();
    ScriptedDialogs& dialogs = env.dialogs();
    QWidget* page = nullptr;
};

} // namespace

TEST_F(EsnPage, TheServiceMenuRecalculatesTheMonthAfterTheQuestion) {
    // The month as the salary cards posted it; the recalculation is expected to give back exactly
    // these rows.
    const std::vector<std::vector<double>> posted = month();
    ASSERT_GT(posted.size(), 10u);
    ASSERT_TRUE(env.dm().runUnit([](UnitOfWork& u) {
        // Every row is spoiled in s14 and its FSS columns, so a recalculation that skipped a row
        // or a column would show in the comparison.
        u.exec(QStringLiteral("update esn set s14=s14+1, fcc=0, fcc_np=0 where god=2012 and mes=3 and rabotodat=1"));
    }));
    const std::vector<std::vector<double>> spoiled = month();
    QAction* item = window->menuAction(QStringLiteral("Пересчет ЕСН"));
    ASSERT_NE(item, nullptr);

    // The first question is answered No.
    dialogs.confirmAnswers = {false};
    item->trigger();
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Пересчитать ЕСН по всем за март 2012 год?")});
    // The snapshot after Cancel must still be the spoiled one, not the posted one.
    EXPECT_EQ(month(), spoiled) << "Cancel changes nothing";

    dialogs.confirmAnswers = {true};
    item->trigger();
    // The end is said, and nothing else.
    ASSERT_EQ(dialogs.messages.size(), 1) << dialogs.messages.join(u'|').toStdString();
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("Пересчет ЕСН за март 2012 года выполнен")))
        << dialogs.messages[0].toStdString();
    // The salary cards posted the month with the same rule: the recalculation brings it back.
    EXPECT_EQ(month(), posted);
}

TEST_F(EsnPage, ShowsTheRatesOfTheWorkingYear) {
    // Before the page is shown, the label still holds its design-time "14 %" with a space. The
    // working-year caption "22%" replaces it only when the page is shown.
    EXPECT_EQ(label("LabOldMan"), QStringLiteral("14 %")) << "the design-time text before the page is shown";
    showPage();
    // 2012, regime 1: group 1 22 %, group 2 16 % + 6 %, FSS 2.9 %, FFOMS 5.1 %, accident 0.2 %.
    EXPECT_EQ(label("LabOldMan"), QStringLiteral("22%"));
    EXPECT_EQ(label("Lab_S_1"), QStringLiteral("16%"));
    EXPECT_EQ(label("Lab_N_1"), QStringLiteral("6%"));
    EXPECT_EQ(label("Lab_FCC"), QStringLiteral("ФСС 2,9%"));
    EXPECT_EQ(label("Lab_FFOMC"), QStringLiteral("ФФОМС 5,1%"));
    EXPECT_EQ(label("Lab_TFOMC"), QStringLiteral("TФОМС 0,0%"));
    EXPECT_EQ(label("Lab_FedB"), QStringLiteral("0,0%"));
    EXPECT_EQ(label("Lab_FCC_NP"), QStringLiteral("ФСС НИиПЗ 0,2%"));
    EXPECT_EQ(label("Lab_OMC"), QStringLiteral("всего 5,1%"));
    // isVisibleTo(page) judges visibility within the page alone, so it holds whether or not the
    // main window is on screen.
    EXPECT_FALSE(box("s11")->isVisibleTo(page)) << "two age groups in 2012";
    EXPECT_FALSE(box("nak3")->isVisibleTo(page));
    EXPECT_FALSE(page->findChild<QLabel*>(QStringLiteral("Lab_S_2"))->isVisibleTo(page));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// Each row holds a group's pension rates, split into insurance and savings, followed by the rates
// of the FSS, FFOMS, TFOMS, federal budget and accident insurance.
TEST(EsnPageRates, AYearOfThreeGroupsShowsTheThird) {
    //                          strah nakop fcc  fomc tomc fed_b fcc_np
    const std::vector<esnrecalc::PageRateRow> rows{{14, 0, 3.2, 0.8, 2, 6, 1.7},
                                                   {10, 4, 3.2, 0.8, 2, 6, 1.7},
                                                   {8, 6, 2.9, 1.1, 2, 20, 0.2}};
    // With 3 groups the first row gives LabOldMan 14, the second 10 and 4, and the third 8 and 6.
    // FSS 2,9, the federal 20,0 and "всего 3,1" all come from the third row, where 3,1 = 1.1 + 2.
    const esnrecalc::PageRateCaptions three = esnrecalc::pageRateCaptions(3, rows);
    EXPECT_TRUE(three.thirdGroup);
    EXPECT_EQ(three.LabOldMan, QStringLiteral("14%"));
    EXPECT_EQ(three.Lab_S_1, QStringLiteral("10%"));
    EXPECT_EQ(three.Lab_N_1, QStringLiteral("4%"));
    EXPECT_EQ(three.Lab_S_2, QStringLiteral("8%"));
    EXPECT_EQ(three.Lab_N_2, QStringLiteral("6%"));
    EXPECT_EQ(three.Lab_FCC, QStringLiteral("ФСС 2,9%")) << "the insurance rates of the row after the groups";
    EXPECT_EQ(three.Lab_OMC, QStringLiteral("всего 3,1%"));
    EXPECT_EQ(three.Lab_FedB, QStringLiteral("20,0%"));
    // A group count of 1 leaves the group captions empty and takes the insurance captions from the
    // first row, here FSS 3,2.
    const esnrecalc::PageRateCaptions none = esnrecalc::pageRateCaptions(1, rows);
    EXPECT_TRUE(none.LabOldMan.isEmpty());
    EXPECT_EQ(none.Lab_FCC, QStringLiteral("ФСС 3,2%")) << "neither 2 nor 3 groups: the first row";
    // The hint has three outcomes: text for 2011, an empty string that is present for 2010, and no
    // value at all for 2012.
    EXPECT_EQ(esnrecalc::compensationHint(2011), QStringLiteral("Не учитывается для скидки"));
    EXPECT_EQ(esnrecalc::compensationHint(2010), QString());
    EXPECT_FALSE(esnrecalc::compensationHint(2012).has_value());
}

TEST_F(EsnPage, TheSummaryFormHoldsWhatThePageShows) {
    const QString forms = session().FormsDir;
    // The templates are installed into the session's forms folder, which is also what the batch
    // verb gets below.
    ASSERT_TRUE(installTemplates(shippedTemplatesDir(), forms).failed.isEmpty());
    const QString out = env.home().file(QStringLiteral("finished"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The summary form is written into "finished", the folder set as FormsLocal.
    Registry().write(reg::Common, QStringLiteral("FormsLocal"), out);
    showPage();
    auto* period = page->findChild<QComboBox*>(QStringLiteral("ComboPer"));
    period->setCurrentText(QStringLiteral("март"));
    // setCurrentText does not emit textActivated, which Qt sends only for a user's choice, so the
    // signal is emitted by hand to load March.
    emit period->textActivated(QStringLiteral("март"));

    // The page's totals are the sums of the stored rows.
    const fb::Table sums = env.dm().Temp.fetchAll(QStringLiteral(
        "select sum(vsego), sum(fcc), sum(ffomc), sum(fcc_np) from esn where god=2012 and mes=3 and rabotodat=1"));
    env.dm().Temp.close();
    // Each box shows its column's sum rounded to two places, e.g. a sum of 1234.5 is shown as
    // "1234.50".
    EXPECT_EQ(box("Zp")->text(), Money::fromDouble(sums.rows[0][0].toDouble()).toString(2));
    EXPECT_EQ(box("FCC")->text(), Money::fromDouble(sums.rows[0][1].toDouble()).toString(2));
    EXPECT_EQ(box("FFOMC")->text(), Money::fromDouble(sums.rows[0][2].toDouble()).toString(2));
    EXPECT_EQ(box("FCC_NPiPS")->text(), Money::fromDouble(sums.rows[0][3].toDouble()).toString(2));
    // Zero sums would make all the comparisons above pass trivially.
    ASSERT_NE(box("Zp")->text(), QStringLiteral("0.00"));

    QStringList opened;
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    page->findChild<QPushButton*>(QStringLiteral("Btn_SumPage"))->click();
    // The opener is restored before any assertion so a failure cannot leave it replaced.
    setSavedFormOpener(previous);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    const QString path = QDir(out).filePath(QStringLiteral("свод есн - март 2012 г. работодатель 1.ods"));
    ASSERT_EQ(opened, QStringList{path});

    const odsread::Document doc = odsread::read(path);
    const odsread::Sheet& sheet = doc.sheets.at(0);
    // text(column, row) counts both from zero, so (1, 1) is cell B2, which holds the period.
    EXPECT_EQ(sheet.text(1, 1), QStringLiteral("март 2012 г."));
    for (const esnrecalc::SummaryCell& c : esnrecalc::kSummaryCells) {
        const QLineEdit* shown = box(c.box);
        // A summary cell with no box on the page is expected to hold zero, the value of an empty
        // Money.
        const Money expected = shown ? Money::fromText(shown->text()) : Money();
        // Row numbers in kSummaryCells are as a sheet shows them, from one; a cell listed for row
        // 5 is read at (1, 4).
        const odsread::Cell* cell = sheet.at(1, c.row - 1);
        ASSERT_NE(cell, nullptr) << c.box;
        EXPECT_EQ(cell->valueType, QStringLiteral("float")) << c.box;
        EXPECT_EQ(Money::fromText(cell->value), expected) << c.box << " in B" << c.row;
    }
    // These rows of column B are left empty by the form.
    for (int untouched : {3, 13, 31, 37})
        EXPECT_TRUE(sheet.text(1, untouched - 1).isEmpty()) << "row " << untouched;

    // The batch form of the same period writes the same cells.
    const QString batchOut = env.home().file(QStringLiteral("batch"));
    // The batch run gets the same year, period and employer, and it writes into its own folder.
    const CliRun run = runCliWith({QStringLiteral("esn-summary"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--period"), QStringLiteral("март"), QStringLiteral("--employer"),
                                   QStringLiteral("1"), QStringLiteral("--forms"), forms, QStringLiteral("--out"),
                                   batchOut});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QString batchPath = QDir(batchOut).filePath(QStringLiteral("свод есн - март 2012 г. работодатель 1.ods"));
    // The verb's whole output is this one line naming the saved file.
    EXPECT_EQ(run.out, QStringLiteral("esn-summary: saved ") + batchPath + u'\n');
    const odsread::Sheet batch = odsread::read(batchPath).sheets.at(0);
    EXPECT_EQ(batch.text(1, 1), sheet.text(1, 1));
    for (const esnrecalc::SummaryCell& c : esnrecalc::kSummaryCells) {
        ASSERT_NE(batch.at(1, c.row - 1), nullptr) << c.box;
        EXPECT_EQ(batch.at(1, c.row - 1)->value, sheet.at(1, c.row - 1)->value) << c.box;
    }
    // A period entry with no months of its own is refused with exit code 2 before any form is
    // made.
    const CliRun arbitrary = runCliWith({QStringLiteral("esn-summary"), QStringLiteral("--year"), QStringLiteral("2012"),
                                         QStringLiteral("--period"), kArbitraryPeriodEntry, QStringLiteral("--employer"),
                                         QStringLiteral("1")});
    EXPECT_EQ(arbitrary.code, 2) << "a period without months is refused";
}

TEST_F(EsnPage, AClosedMonthIsSaidAndKeepsItsRows) {
    ASSERT_TRUE(env.dm().runUnit([](UnitOfWork& u) {
        // FSS is zeroed first, so a recalculation that ran anyway would change the rows.
        u.exec(QStringLiteral("update esn set fcc=0 where god=2012 and mes=3 and rabotodat=1"));
        // The obj_revoke row marks esn for March 2012, employer 1, as closed.
        u.exec(QStringLiteral("insert into obj_revoke (tabl, god, mes, rab, is_revoke) values (\"esn\", 2012, 3, 1, 1)"));
    }));
    const std::vector<std::vector<double>> before = month();
    dialogs.confirmAnswers = {true};
    window->menuAction(QStringLiteral("Пересчет ЕСН"))->trigger();
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("ЕСН этого месяца закрыт для редактирования. Пересчет не выполнен.")});
    // The closed month keeps the zeroed FSS, so nothing was recalculated.
    EXPECT_EQ(month(), before);
}

TEST(EsnService, ManualCorrectionMakesTheChosenEmployeeCurrent) {
    // The employee comes from whichever list's page is current, so both the payroll and the
    // personnel pages must be present.
    MainWindowEnv env{MainWindowEnv::Data::Demo, 1}; // the administrator keeps both lists' pages
    ASSERT_TRUE(env.connect());
    TF_Main* window = &env.window();
    ScriptedDialogs& dialogs = env.dialogs();
    dialogs.messages.clear();
    QAction* item = window->menuAction(QStringLiteral("Ручная корректировка сумм процентов (упрощенка и т.п.)"));
    ASSERT_NE(item, nullptr);
    window->pages()->setCurrentWidget(window->page(QStringLiteral("З/п персонала")));
    window->Personal().setCurrentRow(2);
    // Row 0 of the personnel list differs from the payroll row 2, so taking the wrong list would
    // show up.
    window->Kadry().setCurrentRow(0);
    const int payrollIdn = int(window->Personal().field(QStringLiteral("IDN")).toInt());
    item->trigger();
    EXPECT_EQ(session().CurrEmployee, payrollIdn);

    QWidget* personnel = window->page(QStringLiteral("Отдел кадров"));
    ASSERT_NE(personnel, nullptr);
    window->pages()->setCurrentWidget(personnel);
    // Now the personnel page is current, and its row 1 is expected to be chosen.
    window->Kadry().setCurrentRow(1);
    item->trigger();
    EXPECT_EQ(session().CurrEmployee, int(window->Kadry().field(QStringLiteral("IDN")).toInt()));
    // Each choice names the employee chosen; nothing is asked.
    ASSERT_EQ(dialogs.messages.size(), 2) << dialogs.messages.join(u'|').toStdString();
    for (const QString& said : dialogs.messages)
        EXPECT_TRUE(said.startsWith(QStringLiteral("Для ручной корректировки выбран работник: "))) << said.toStdString();
    // The second message names the IDN of the employee the session now holds.
    EXPECT_TRUE(dialogs.messages[1].contains(QStringLiteral("(идн. %1)").arg(session().CurrEmployee)));
    EXPECT_TRUE(dialogs.questions.isEmpty());
}
