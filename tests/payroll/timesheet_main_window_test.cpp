// The timesheet from the main window, on a small demo enterprise: the working-calendar button of
// the piece-work page and the timesheet of a demo employee opened as the personnel page opens it.
#include "app/TF_Main.h"
#include "core/registry.h"
#include "core/session.h"
#include "cli/cli.h"
#include "data/year_view.h"
#include "payroll/timesheet/TF_Tabel.h"
#include "payroll/timesheet/timesheet_hooks.h"
#include "payroll/timesheet/timesheet_store.h"
#include "payroll/timesheet/working_calendar.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

const QString kCalendarHint = QStringLiteral("Рабочий календарь - определение количества рабочих дней");

class TimesheetMainWindowTest : public ::testing::Test {
protected:
    // Installs the scripted dialogs and keeps the previous ones for TearDown, writes registry
    // defaults with CurrentYear 2012, copies the demo database to PathBase, resets the session,
    // then replaces the window's employer, sign-in and quit callbacks so connectToServer runs
    // without real dialogs.
    void SetUp() override {
        previous = Dialogs::install(&dialogs);
        Registry registry;
        writeRegistryDefaults(registry);
        registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("2012"));
        copyDemoDatabase(registry.readString(reg::Common, QStringLiteral("PathBase")));
        session() = Session();
        window = std::make_unique<TF_Main>();
        // Fixes employer 1 and builds its year view, which connectToServer would otherwise ask the
        // user to choose.
        window->chooseEmployer = [this] {
            session().CurrOrg = 1;
            session().CurrOrgCode = QStringLiteral("1");
            CreateYearView(*window->dm(), 1);
            return true;
        };
        // Reads role only when it is called, so a test that changes role before connecting signs
        // in with that role.
        window->signIn = [this] {
            session().UserRole = role;
            return true;
        };
        // An empty quit callback, so nothing the window does can end the test run.
        window->quitProgram = [] {};
        // As the main window does once its pages are built: before the role's layout.
        attachTimesheetButton(*window);
    }
    void TearDown() override {
        // The window is destroyed first, while the session and the scripted dialogs it used are
        // still in place.
        window.reset();
        session() = Session();
        Dialogs::install(previous);
    }
    QToolButton* calendarButton() {
        QWidget* page = window->page(QStringLiteral("Сдельщики"));
        // Returns null when the page or the button is missing, so tests can ASSERT on the result.
        return page ? page->findChild<QToolButton*>(QStringLiteral("SpeedButton_Calend")) : nullptr;
    }

    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
    std::unique_ptr<TF_Main> window;
    int role = 1;
};

} // namespace

TEST_F(TimesheetMainWindowTest, CalendarButtonStoresTheWorkingMonthsDays) {
    attachTimesheetButton(*window); // a second call adds nothing
    ASSERT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
    // The page holds exactly one tool button after two attachTimesheetButton calls, so the second
    // call added nothing.
    EXPECT_EQ(window->page(QStringLiteral("Сдельщики"))->findChildren<QToolButton*>().size(), 1);
    QToolButton* button = calendarButton();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->toolTip(), kCalendarHint);
    EXPECT_TRUE(button->isEnabled());

    window->chooseMonth(3);
    dialogs.inputAnswers.push_back(QStringLiteral("22"));
    button->click();
    // The single prompt is "Период:" followed by the text of panel 0 after choosing March.
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Период:") + window->panel(0)});
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сделано!")});
    // The answer 22 is stored as March 2012's working days.
    EXPECT_EQ(timesheet::workingDays(*window->dm(), 2012, 3), 22);
}

TEST_F(TimesheetMainWindowTest, CustomerAccountsFindTheButtonDisabled) {
    // Set before connecting, so the signIn callback assigns role 5.
    role = 5;
    ASSERT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
    ASSERT_TRUE(calendarButton());
    EXPECT_FALSE(calendarButton()->isEnabled());
}

TEST_F(TimesheetMainWindowTest, TimesheetOfADemoEmployee) {
    ASSERT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
    TDM& dm = *window->dm();
    const int idn = int(window->Kadry().field(QStringLiteral("IDN")).toInt());
    ASSERT_GT(idn, 0);

    // No working month yet: the timesheet has no month to show.
    openTimesheet(*window, idn);
    EXPECT_EQ(dialogs.messages, QStringList{timesheet::kChooseMonthFirst});

    window->chooseMonth(2);
    // Count and sum of hours of kind 6 rows for this employee in February 2012; they are the
    // expected second and third cells of the grid's first row.
    const fb::Row demo =
        dm.Temp
            .fetchAll(QStringLiteral("select count(*), sum(hours) from tabel where idn=? and "
                                     "god=2012 and mes=2 and kod=6"),
                      {idn})
            .rows.front();
    ASSERT_GT(demo[0].toInt(), 0) << "the demo wrote the employee's February";
    const QString expectedName = window->Kadry().field(QStringLiteral("FAM")).toString().trimmed() + u' ' +
                                 window->Kadry().field(QStringLiteral("IMA")).toString().trimmed() + u' ' +
                                 window->Kadry().field(QStringLiteral("OTCH")).toString().trimmed();
    QStringList seen;
    // The zero-delay timer fires only once an event loop runs, which openTimesheet must provide
    // while the timesheet is shown; it records the labels and the first three cells of SG1, then
    // clicks Btn_Exit so the call can return. If no visible TF_Tabel is found, seen stays empty
    // and the check below fails.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* tabel = qobject_cast<TF_Tabel*>(w);
            if (!tabel || !tabel->isVisible())
                continue;
            seen << tabel->findChild<QLabel*>(QStringLiteral("Lab_FIO"))->text()
                 << tabel->findChild<QLabel*>(QStringLiteral("Lab_Mes"))->text();
            const QTableWidget* sg1 = tabel->findChild<QTableWidget*>(QStringLiteral("SG1"));
            for (int c = 0; c < 3; ++c)
                seen << sg1->item(0, c)->text();
            tabel->findChild<QPushButton*>(QStringLiteral("Btn_Exit"))->click();
        }
    });
    openTimesheet(*window, idn);
    // Opening the timesheet also makes this employee the session's current one.
    EXPECT_EQ(session().CurrEmployee, idn);
    EXPECT_EQ(seen, (QStringList{expectedName, QStringLiteral("февраль 2012 год"),
                                 QStringLiteral("Явка: работа в дневное время"), demo[0].toString(),
                                 demo[1].toString()}));
    // The card's hours equal the day-work sum, since those are the only hours the demo wrote for
    // the month.
    EXPECT_EQ(timesheet::cardHours(dm, idn, 2012, 2), demo[1].toInt()) << "the demo wrote only day work";
}
