// The age-group redefinition of the working year: the question, the groups written to PERSONAL,
// the progress window, and a failed update that stops the command.
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/redefine_age_groups.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The working year that the view and the expected groups are set for; addPerson files people in it
// unless given another year.
constexpr int kYear = 2014;
constexpr int kEmployer = 1;

// Each test gets a new TestDb whose employee tables for kYear and kEmployer exist before any
// person is added. The global session is copied in SetUp and put back in TearDown, because the
// tests change its year and employer.
class RedefineAgeGroups : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = session();
        prepareEmployeeTables(db.dm(), kYear, kEmployer);
    }
    void TearDown() override { session() = m_session; }

    // A person of the working year with a stored group that the command must overwrite.
    int addPerson(const char* pol, QDate born, int year = kYear) {
        NewEmployee p;
        p.fam = QStringLiteral("Работник");
        p.ima = QStringLiteral("Имя");
        p.otch = QStringLiteral("Отчество");
        p.pol = QString::fromUtf8(pol);
        p.dateRoj = born;
        // Every person starts in group "9", which is none of the expected groups, so a "9" read
        // back means the command left that row alone.
        p.typeNalog = QStringLiteral("9");
        // Tables of another year are prepared only when asked for, so such a person lies outside
        // the working year.
        if (year != kYear)
            prepareEmployeeTables(db.dm(), year, kEmployer);
        int idn = 0;
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, year, kEmployer); }));
        return idn;
    }

    void openWorkingYear() {
        // Points the session at kYear and kEmployer before the year's view is created for that
        // employer.
        session().CurrYear = QString::number(kYear);
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QString::number(kEmployer);
        CreateYearView(db.dm(), kEmployer);
        db.dialogs().messages.clear(); // the view's base-log line has no log file to go to here
    }

    QString group(int idn) {
        // Reads type_nalog straight from personal, not through the year view, so people of other
        // years are seen too.
        return db.dm()
            .Temp.scalar(QStringLiteral("select type_nalog from personal where idn=?"), {idn})
            .toString();
    }

    TestDb db;

private:
    Session m_session;
};

TEST_F(RedefineAgeGroups, GivesEveryEmployeeOfTheYearTheGroupOfTheirBirthDate) {
    struct Case {
        const char* pol;
        QDate born;
        const char* group;
    };
    // Each pair straddles a boundary. A man born 31.12.1952 gets "1" and one born 01.01.1953 gets
    // "2"; for a woman the step falls between 1956 and 1957, and the step between 1966 and 1967
    // parts "2" from "3". The empty pol, born 1955, gets "2": a man of that date gets it, while a
    // woman would get "1" for being born before 1957.
    const Case cases[] = {
        {"М", QDate(1952, 12, 31), "1"},
        {"М", QDate(1953, 1, 1), "2"},
        {"Ж", QDate(1956, 12, 31), "1"},
        {"Ж", QDate(1957, 1, 1), "2"},
        {"Ж", QDate(1966, 12, 31), "2"},
        {"М", QDate(1967, 1, 1), "3"},
        {"", QDate(1955, 5, 5), "2"},
        {"М", QDate(2002, 12, 30), "3"},
        // Born too late for the three ranges: "1", as the employee card gives a new person, so
        // that the reports count them.
        {"Ж", QDate(2002, 12, 31), "1"},
        {"М", QDate(2010, 6, 15), "1"},
    };
    // idns follows the order of cases, so idns[i] is checked against cases[i].group below.
    std::vector<int> idns;
    for (const Case& c : cases)
        idns.push_back(addPerson(c.pol, c.born));
    const int otherYear = addPerson("М", QDate(1950, 1, 1), 2013); // not in the working year's view
    openWorkingYear();

    // The progress window is up while the rows are written.
    QString caption, label;
    // These stay at -1 and empty unless the timer finds a visible progress window.
    int maximum = -1;
    // A zero-delay timer fires only once an event loop runs, so the window can be seen only if the
    // command lets events run while it shows the window.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->objectName() == u"F_PB" && w->isVisible()) {
                caption = w->windowTitle();
                maximum = w->findChild<QProgressBar*>(QStringLiteral("PB"))->maximum();
                label = w->findChild<QLabel*>(QStringLiteral("Lab"))->text();
            }
        }
    });
    db.dialogs().confirmAnswers = {true};
    runRedefineAgeGroups(db.dm(), nullptr);

    EXPECT_EQ(db.dialogs().questions, QStringList{QStringLiteral("Переопределить группы по возрастам?")});
    // The end is said with the number of employees, and nothing else.
    ASSERT_EQ(db.dialogs().messages.size(), 1) << db.dialogs().messages.join(u'\n').toStdString();
    EXPECT_TRUE(db.dialogs().messages[0].startsWith(QStringLiteral("Группы по возрасту переопределены: работников - ")))
        << db.dialogs().messages[0].toStdString();
    for (size_t i = 0; i < idns.size(); ++i)
        EXPECT_EQ(group(idns[i]), QString::fromLatin1(cases[i].group))
            << cases[i].pol << " " << cases[i].born.toString(QStringLiteral("dd.MM.yyyy")).toStdString();
    EXPECT_EQ(group(otherYear), QStringLiteral("9"));
    EXPECT_EQ(caption, QStringLiteral(" Длительная операция"));
    // Ten cases give a maximum of 10: the 2013 person is not counted, so the bar spans only the
    // working year's people.
    EXPECT_EQ(maximum, int(std::size(cases)));
    EXPECT_TRUE(label.endsWith(QStringLiteral("/%1").arg(std::size(cases)))) << label.toStdString();
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->objectName() == u"F_PB" && w->isVisible()) << "the progress window is closed";
}

TEST_F(RedefineAgeGroups, CancelChangesNothing) {
    const int idn = addPerson("М", QDate(1960, 1, 1));
    openWorkingYear();
    // Refusing still counts as the one question asked, and the stored "9" stays.
    db.dialogs().confirmAnswers = {false};
    runRedefineAgeGroups(db.dm(), nullptr);
    EXPECT_EQ(db.dialogs().questions.size(), 1);
    EXPECT_EQ(group(idn), QStringLiteral("9"));
}

// People are updated in the order they were added. The first (a man born 1960) gets "2", and the
// refused one stops the run. The third (a woman born 1950, who would get "1") is never reached.
TEST_F(RedefineAgeGroups, FailedUpdateStopsAtThatEmployee) {
    const int first = addPerson("М", QDate(1960, 1, 1));
    const int refused = addPerson("М", QDate(1970, 1, 1));
    const int after = addPerson("Ж", QDate(1950, 1, 1));
    openWorkingYear();
    // The database refuses to change the second person.
    ASSERT_TRUE(db.dm().runUnit(
        [](UnitOfWork& u) { u.exec(QStringLiteral("create exception e_refused \"refused\"")); }));
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "create trigger t_refuse for personal before update as begin if (new.idn = %1) then "
                   "exception e_refused; end")
                   .arg(refused));
    }));

    db.dialogs().confirmAnswers = {true};
    runRedefineAgeGroups(db.dm(), nullptr);

    // The only message is kRollbackMessage; the completion message with the count does not appear.
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    EXPECT_EQ(group(first), QStringLiteral("2"));
    EXPECT_EQ(group(refused), QStringLiteral("9"));
    EXPECT_EQ(group(after), QStringLiteral("9"));
    // The error log holds the refused statement, with the "3" that a man born 1970 gets in kYear.
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(
        QString::fromUtf8(log.readAll())
            .contains(QStringLiteral("update personal set type_nalog=\"3\"\r\n where idn=%1").arg(refused)));
}

TEST_F(RedefineAgeGroups, TheYearsPeopleAreReadWithoutTheYearView) {
    const int idn = addPerson("М", QDate(1960, 1, 1));
    const int otherYear = addPerson("М", QDate(1960, 1, 1), kYear - 1);
    // Only the session is set. Without CreateYearView the command must still pick the year's
    // people and pass over the one of kYear - 1.
    session().CurrYear = QString::number(kYear);
    session().CurrOrg = kEmployer; // the view of the year was never created
    db.dialogs().confirmAnswers = {true};
    runRedefineAgeGroups(db.dm(), nullptr);
    EXPECT_EQ(group(idn), QStringLiteral("2"));
    EXPECT_EQ(group(otherYear), QStringLiteral("9")) << "only the people of the working year";
}

} // namespace
