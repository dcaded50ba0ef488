// The sick-leave windows on the payroll page of a signed-in main window over the demo
// enterprise: F5 opens the basis of the current employee's working month, and what it saves is
// what the month's social-tax card (Enter) shows; "Расчет Б/л" saves the sheet of the current
// employee, the same figures as `veltron-cli sick-sheet` writes for that employee.
#include "app/TF_Main.h"
#include "app/open_saved_form.h"
#include "core/session.h"
#include "payroll/sick_leave/sick_sheet.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "sick_leave_fixture.h"

#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Each test gets a main window over the demo data, connected and signed in as "Kadry", with the
// payroll page shown, row 1 of the employee list current and that row's IDN kept in `idn`; setup
// messages are cleared so each test sees only its own.
class SickLeavePage : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        session().UserName = QStringLiteral("Kadry");
        // The grid is looked up on the same page that was made current, and onKey sends its keys
        // to it, so setup stops when the grid is missing.
        window.pages()->setCurrentWidget(window.page(QStringLiteral("З/п персонала")));
        grid = window.page(QStringLiteral("З/п персонала"))->findChild<QTableView*>(QStringLiteral("DBGrid1"));
        ASSERT_NE(grid, nullptr);
        window.Personal().setCurrentRow(1);
        idn = int(window.Personal().field(QStringLiteral("IDN")).toInt());
        env.dialogs().messages.clear();
    }

    // Runs `work` on the modal window that `key` opens on the list; its title, empty when none.
    QString onKey(Qt::Key key, const std::function<void(QDialog&)>& work) {
        // Stays empty when the key opened no modal window, which is how a caller can tell that
        // nothing opened.
        QString title;
        // A modal window blocks keyClick until it closes, so the work is queued beforehand as a
        // zero-delay timer that runs inside that window's event loop.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            title = dialog->windowTitle();
            work(*dialog);
            // A window the work left open is rejected, so keyClick can return and the next key
            // reaches the grid again.
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
        QTest::keyClick(grid, key);
        // If no modal window opened, the timer runs here instead; it must run before return,
        // because it holds `title` and `work` by reference.
        QApplication::processEvents();
        return title;
    }

    // Declared before `window`, because members are built in declaration order and `window` is
    // taken from `env`.
    MainWindowEnv env{MainWindowEnv::Data::Demo};
    TF_Main& window = env.window();
    QTableView* grid = nullptr;
    int idn = 0;
};

TEST_F(SickLeavePage, BasisSavedByF5IsWhatTheSocialTaxCardShows) {
    // The same working month is used for both keys: F5 writes its basis, and Enter reads it back
    // from the social-tax card.
    window.chooseMonth(3);
    const QString title = onKey(Qt::Key_F5, [](QDialog& d) {
        d.findChild<QSpinBox*>(QStringLiteral("B_D"))->setValue(17);
        d.findChild<QLineEdit*>(QStringLiteral("B_S"))->setText(QStringLiteral("23456.78"));
        d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
    });
    const QString fam = window.Personal().field(QStringLiteral("FAM")).toString().trimmed();
    // The title has the form "MONTH: Family I. O.", so it holds a colon and the current employee's
    // trimmed family name.
    EXPECT_TRUE(title.contains(u':') && title.contains(fam)) << title.toStdString();
    EXPECT_TRUE(env.dialogs().messages.isEmpty()) << env.dialogs().messages.join(u'|').toStdString();

    // Starts at -1 so that a card that never opened cannot pass as 0 days.
    int days = -1;
    QString pay;
    onKey(Qt::Key_Return, [&](QDialog& card) {
        days = card.findChild<QSpinBox*>(QStringLiteral("B_D"))->value();
        pay = card.findChild<QLineEdit*>(QStringLiteral("B_S"))->text();
    });
    EXPECT_EQ(days, 17);
    EXPECT_EQ(pay, QStringLiteral("23456.78"));
}

TEST_F(SickLeavePage, TheButtonsSheetAgreesWithTheBatchCommands) {
    // The button looks for the template under the session's forms folder, so the shipped template
    // is copied into a fresh one first.
    const QString formsDir = env.home().file(QStringLiteral("forms/"));
    QDir().mkpath(formsDir + kTemplatesFolder);
    ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + sickleave::kSheetTemplate),
                            QDir(formsDir + kTemplatesFolder).filePath(sickleave::kSheetTemplate)));
    session().FormsDir = formsDir;
    // Months 1, 6 and 12 of 2010, in Month's field order: gross 10000 + m (10006 for June), sick
    // pay 100·m (600 for June), then 1.0 to 7.0 for the other parts. July 2011 has a gross only,
    // and its parts are NULL.
    for (int m : {1, 6, 12})
        sickfix::addMonth(env.dm(), {idn, 2010, m, 10000.0 + m, 100.0 * m, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0});
    sickfix::addMonth(env.dm(), {idn, 2011, 7, 30000.5, {}, {}, {}, {}, {}, {}, {}, {}});
    QStringList opened;
    // The opener records each saved path instead of opening it, so the saved file can be read
    // back; the previous opener is put back right after the trigger.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });

    QAction* button = window.findChild<QAction*>(QStringLiteral("Btn_RaschetBL"));
    ASSERT_NE(button, nullptr);
    // One yes answer, for the one print question the button asks.
    env.dialogs().confirmAnswers = {true};
    button->trigger();
    setSavedFormOpener(previous);
    EXPECT_EQ(env.dialogs().questions, QStringList{QStringLiteral("Распечатать Расчет Больничного листа?")});
    ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(env.dialogs().messages, QStringList{sickleave::sheetSavedMessage(opened[0])});
    EXPECT_TRUE(opened[0].startsWith(formsDir + QStringLiteral("Справки/Расчет б.листа ")));

    // The batch run writes into its own forms folder with the same template, so the two files have
    // the same name and neither overwrites the other.
    const QString batchForms = env.home().file(QStringLiteral("batch/"));
    QDir().mkpath(batchForms + kTemplatesFolder);
    ASSERT_TRUE(QFile::copy(QDir(formsDir + kTemplatesFolder).filePath(sickleave::kSheetTemplate),
                            QDir(batchForms + kTemplatesFolder).filePath(sickleave::kSheetTemplate)));
    // Today's date is passed, so the batch file name can equal the name the button produced when
    // it saved today.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    const CliRun run = runCliWith({"sick-sheet", "--idn", QString::number(idn), "--date", today, "--year", "2012",
                                   "--forms", batchForms});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The command prints the saved file's path on standard output.
    const QString batchPath = run.out.trimmed();
    EXPECT_EQ(QFileInfo(batchPath).fileName(), QFileInfo(opened[0]).fileName());

    const odsread::Document shown = odsread::read(opened[0]);
    const odsread::Document batch = odsread::read(batchPath);
    int filled = 0;
    // The 24 rows are the two years before the working year, month by month; the columns run from
    // the month name to the last of the six accrual columns.
    for (int row = sickleave::kFirstMonthRow; row < sickleave::kFirstMonthRow + 24; ++row)
        for (int column = sickleave::kMonthNameColumn; column <= sickleave::kFirstAccrualColumn + 5; ++column) {
            const odsread::Cell* a = shown.sheets.front().at(column, row);
            const odsread::Cell* b = batch.sheets.front().at(column, row);
            // A cell present in one file must be present in the other.
            ASSERT_EQ(bool(a), bool(b)) << column << "," << row;
            if (!a)
                continue;
            EXPECT_EQ(a->text, b->text) << column << "," << row;
            EXPECT_EQ(a->value, b->value) << column << "," << row;
            // Only plain numbers count, not formulas or text. There are 4 months × 6 columns = 24
            // such cells, because July 2011's NULL parts are written as 0 and still count.
            filled += a->valueType == u"float" && a->formula.isEmpty();
        }
    EXPECT_EQ(filled, 4 * 6);
    // Row 26 is July of the second year: January of the first year is at row 8, so 8 + 12 + 6.
    EXPECT_EQ(batch.sheets.front().at(sickleave::kFirstAccrualColumn, 26)->value, QStringLiteral("30000.5"));

    // An invalid date and a missing --idn are argument errors (code 2); an IDN with no employee is
    // a failed run (code 1).
    EXPECT_EQ(runCliWith({"sick-sheet", "--idn", QString::number(idn), "--date", "31.02.2012"}).code, 2);
    EXPECT_EQ(runCliWith({"sick-sheet", "--date", today}).code, 2);
    EXPECT_EQ(runCliWith({"sick-sheet", "--idn", "999999", "--date", today, "--forms", batchForms}).code, 1);
}

} // namespace
