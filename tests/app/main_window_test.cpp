// The main window against a demo database: connecting step by step, what it shows, refreshing,
// and the ways of leaving the program.
#include "app/TF_Main.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/upgrade.h"
#include "cli/cli.h"
#include "data/schema.h"
#include "data/year_view.h"
#include "support/test_env.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QTableView>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolBar>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTimer>
#include <QApplication>
#include <QDialog>

#include <gtest/gtest.h>

namespace {

// Reads the file named by the registry's Common/Log setting, splits it on CRLF and keeps what
// follows the " - идн. 0 " marker on each line. A line without the marker yields an empty entry
// rather than being dropped. An unreadable or missing log gives an empty list, so the tests fail
// on the size or contains checks instead of crashing.
QStringList baseLogMessages() {
    QFile f(Registry().readString(reg::Common, QStringLiteral("Log")));
    QStringList result;
    if (!f.open(QIODevice::ReadOnly))
        return result;
    // SkipEmptyParts drops the empty piece after the final CRLF, so the entries line up one-to-one
    // with the written log lines.
    for (const QString& line : QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        result << line.section(QStringLiteral(" - идн. 0 "), 1);
    return result;
}

// A home with default settings whose main database holds the demo enterprise.
class MainWindowTest : public ::testing::Test {
protected:
    // Scripted dialogs are installed before the window is built, so any message raised while
    // connecting is recorded instead of shown. The demo database is copied to the PathBase that
    // the defaults chose, the session is reset, and the three hooks are replaced so no real
    // sign-in, employer or quit dialog runs.
    void SetUp() override {
        // install returns the dialogs that were active before; TearDown puts them back.
        previous = Dialogs::install(&dialogs);
        Registry registry;
        writeRegistryDefaults(registry);
        // Every expected query below that names PERSONAL_2012_1, and the "Год:2012" panel, depend
        // on this year being written before connectToServer reads it.
        registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("2012"));
        dbPath = registry.readString(reg::Common, QStringLiteral("PathBase"));
        copyDemoDatabase(dbPath);
        // Session is global state; resetting it keeps a previous test's role, month or search text
        // from leaking into this one.
        session() = Session();
        window = std::make_unique<TF_Main>();
        // Stands in for the employer dialog. It counts its calls, fixes employer 1 in the session
        // and creates that employer's year view on the window's data module, which the tests then
        // query as PERSONAL_2012_1. Returning true tells the window an employer was chosen.
        window->chooseEmployer = [this] {
            ++employerDialogs;
            session().CurrOrg = 1;
            session().CurrOrgCode = QStringLiteral("1");
            CreateYearView(*window->dm(), 1);
            return true;
        };
        // Reads the fixture's role at call time, so a test sets role before connecting. Role 0
        // drives the no-role exit path.
        window->signIn = [this] {
            session().UserRole = role;
            return true;
        };
        // Counts quit requests instead of ending the process, so the test can go on and check what
        // happened.
        window->quitProgram = [this] { ++quits; };
    }
    // The window is destroyed while the scripted dialogs are still installed, so anything it
    // reports on destruction is captured, not shown.
    void TearDown() override {
        window.reset();
        Dialogs::install(previous);
    }

    // Declared first, so it is constructed before and destroyed after every other member.
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
    QString dbPath;
    std::unique_ptr<TF_Main> window;
    // Role 1 applies unless a test changes it before connecting.
    int role = 1;
    // Lets a test prove that a failed connection never reached the employer step.
    int employerDialogs = 0;
    int quits = 0;
};

// connectToServer writes its steps to the log in a fixed order. The first entries are compared
// exactly, while "Соединение с сервером" only has to appear somewhere.
TEST_F(MainWindowTest, ConnectStepByStep) {
    ASSERT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
    const QStringList expected = {
        QStringLiteral("создание главной формы, подключение к реестру."),
        QStringLiteral("создание DM -"),
        QStringLiteral("успешно."),
        QStringLiteral("попытка прочтения реестра"),
        QStringLiteral("успешно."),
        QStringLiteral("раздел найден"),
        QStringLiteral("пишем в базу свойство (localbase) - ") + dbPath,
        QStringLiteral("щас законнектюсь.."),
        QStringLiteral("успешно."),
        QStringLiteral("обновляюсь.."),
        QStringLiteral("успешно."),
        QStringLiteral("локальный путь к формам.. ") + home.file(QStringLiteral("Database/")),
    };
    const QStringList logged = baseLogMessages();
    // Guards the mid() comparison: without it, a short log would be compared against a truncated
    // list.
    ASSERT_GE(logged.size(), expected.size());
    EXPECT_EQ(logged.mid(0, expected.size()), expected);
    EXPECT_TRUE(logged.contains(QStringLiteral("Соединение с сервером")));

    EXPECT_EQ(window->panel(0), QStringLiteral("Контакт"));
    EXPECT_EQ(window->panel(1), dbPath);
    EXPECT_EQ(window->panel(4), QStringLiteral("Год:2012"));
    EXPECT_EQ(session().FormsDir, home.file(QStringLiteral("Database/")));
    EXPECT_EQ(session().InstallKind, QStringLiteral("Коммерческая"));
    EXPECT_EQ(window->Personal().sql(), QStringLiteral("select * from PERSONAL_2012_1 order by FAM,IMA,OTCH"));
    EXPECT_TRUE(window->pages()->isVisibleTo(window.get()));
    EXPECT_GT(window->Personal().rowCount(), 0);
    // The grid must hold exactly the 2012 timesheet rows whose rab1 matches the LIKE pattern on 1.
    // That is the same employer the chooseEmployer stub fixed.
    EXPECT_EQ(window->Personal().rowCount(),
              window->dm()->Temp.scalar(QStringLiteral("select count(*) from tabel_rab where god=\"2012\" and rab1 like \"%1%\"")).toInt());
    EXPECT_TRUE(window->menuAction(QStringLiteral("Сменить Базу"))->isEnabled());
    EXPECT_TRUE(window->menuAction(QStringLiteral("определить \"Работодателя\""))->isEnabled());
    // The version stored in spr_univer idn=10 equals the last entry of upgradeList only if
    // connecting ran the upgrade to its end.
    EXPECT_EQ(window->dm()->Temp.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString(),
              QString::number(upgradeList().back().ver)) << "the upgrade ran";
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();

    // The employee display of the payroll page: the demo posted every month's card, so January
    // shows the employee's gross of the month.
    auto* january = window->page(QStringLiteral("З/п персонала"))->findChild<QLineEdit*>(QStringLiteral("ST1"));
    // Looks up the current employee's January 2012 gross for employer 1. The field shows it with
    // two decimals and " р.", so 1234.5 must appear as "1234.50 р.".
    const double gross = window->dm()
                             ->Temp.scalar(QStringLiteral("select vsego from esn where idn=? and god=2012 and mes=1 "
                                                          "and rabotodat=1"),
                                           {window->Personal().field(QStringLiteral("IDN"))})
                             .toDouble();
    EXPECT_GT(gross, 0);
    EXPECT_EQ(january->text(), QString::number(gross, 'f', 2) + QStringLiteral(" р."));
}

// A year without a per-year view reads the shared PERSONAL table filtered by that year's flag
// column. The year is written before connecting because connectToServer reads it from the
// registry.
TEST_F(MainWindowTest, PersonalQueryByYear) {
    Registry registry;
    registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("2005"));
    ASSERT_TRUE(window->connectToServer());
    EXPECT_EQ(window->Personal().sql(), QStringLiteral("select * from PERSONAL where y2005=\"Y\" order by FAM,IMA,OTCH"));
}

// A PathBase that does not exist makes the connection fail. The window reports it once, leaves its
// pages hidden and never asks for an employer.
TEST_F(MainWindowTest, FailedConnectionSaysSoAndStaysHidden) {
    Registry registry;
    registry.write(reg::Common, QStringLiteral("PathBase"), home.file(QStringLiteral("database/none.fdb")));
    EXPECT_FALSE(window->connectToServer());
    EXPECT_EQ(window->panel(0), QStringLiteral("Нет!"));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Соединения не произошло!")});
    EXPECT_FALSE(window->pages()->isVisibleTo(window.get()));
    EXPECT_EQ(employerDialogs, 0);
}

// With role 0 the window shows the exit message and asks to quit exactly once. Because the stub
// only counts the request, connectToServer returns normally with false.
TEST_F(MainWindowTest, NoRoleEndsTheProgram) {
    role = 0;
    EXPECT_FALSE(window->connectToServer());
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral(
                                    "Не определен тип Пользователя. Дальнейшая работа невозможна.\r\nПроизводится выход.")});
    EXPECT_EQ(quits, 1);
}

TEST_F(MainWindowTest, RoleLayoutKeepsTheRolesPages) {
    role = 2;
    ASSERT_TRUE(window->connectToServer());
    QStringList pages;
    for (int i = 0; i < window->pages()->count(); ++i)
        pages << window->pages()->tabText(i);
    EXPECT_EQ(pages, (QStringList{QStringLiteral("З/п персонала"), QStringLiteral("Суммы ЕСН"),
                                  QStringLiteral("Лог введения выработки")}));
    EXPECT_TRUE(window->monthBar()->isVisibleTo(window.get()));
    EXPECT_EQ(window->page(QStringLiteral("Отдел кадров")), nullptr);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(", интерфейс: Расчетный отдел")));
}

// Row 2 is chosen rather than the first row, so a refresh that merely jumped back to the top would
// change the IDN and fail. The same check is repeated for the Kadry list.
TEST_F(MainWindowTest, RefreshKeepsTheSelectedEmployee) {
    ASSERT_TRUE(window->connectToServer());
    BrowseQuery& personal = window->Personal();
    ASSERT_GT(personal.rowCount(), 3);
    personal.setCurrentRow(2);
    const qint64 idn = personal.field(QStringLiteral("IDN")).toInt();
    window->RefreshPersonal();
    EXPECT_EQ(personal.field(QStringLiteral("IDN")).toInt(), idn);

    window->Kadry().setCurrentRow(1);
    const qint64 kadryIdn = window->Kadry().field(QStringLiteral("IDN")).toInt();
    window->RefreshKadry();
    EXPECT_EQ(window->Kadry().field(QStringLiteral("IDN")).toInt(), kadryIdn);
}

// Flags every 2012 employee as present in 2005 so the 2005 list is not empty. With no esn rows for
// that year, both sums must be 0.0 and no message may appear.
TEST_F(MainWindowTest, PensionSumsOfAYearWithoutMonthlyTables) {
    ASSERT_TRUE(window->connectToServer());
    ASSERT_TRUE(window->dm()->runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("update personal set y2005 = 'Y' where idn in (select idn from tabel_rab where god = '2012')"));
    }));
    window->chooseYear(2005);
    ASSERT_GT(window->Personal().rowCount(), 0);
    // Nothing was ever recorded for 2005: the sums are nothing, and nothing was rolled back.
    EXPECT_EQ(window->PensionYearSums(1), 0.0);
    EXPECT_EQ(window->PensionYearSums(2), 0.0);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

// A fresh TDM opens the file independently, so the missing view is checked in the database itself,
// not through the window's own connection.
TEST_F(MainWindowTest, ExitDropsTheViewAndRecordsACleanExit) {
    ASSERT_TRUE(window->connectToServer());
    window->exitProgram();
    Registry registry;
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("Need_Drop_View")), QStringLiteral("N"));
    TDM check;
    check.openMain(dbPath, testCredentials());
    EXPECT_FALSE(schema::tableExists(check, QStringLiteral("PERSONAL_2012_1")));
    EXPECT_TRUE(baseLogMessages().contains(QStringLiteral("Нормальный выход")));
}

// The view is dropped beforehand so exit's own drop fails. "N" is written first so the final value
// can only have come from exitProgram recording the leftover view's name.
TEST_F(MainWindowTest, ExitRecordsTheViewWhenTheDropFails) {
    ASSERT_TRUE(window->connectToServer());
    DropYearView(*window->dm(), 1); // someone dropped it already: dropping again fails
    Registry().write(reg::Common, QStringLiteral("Need_Drop_View"), QStringLiteral("N"));
    window->exitProgram();
    EXPECT_EQ(Registry().readString(reg::Common, QStringLiteral("Need_Drop_View")), QStringLiteral("personal_2012_1"));
}

// Closing the window writes the program path (quoted) and the version, but unlike exitProgram it
// leaves the year view in place.
TEST_F(MainWindowTest, CloseBoxWritesPathAndVersionButDropsNothing) {
    ASSERT_TRUE(window->connectToServer());
    window->close();
    Registry registry;
    EXPECT_TRUE(registry.readString(reg::Common, QStringLiteral("PathToZarvex")).startsWith(u'"'));
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("Versia")), QStringLiteral(VELTRON_VERSION));
    EXPECT_TRUE(schema::tableExists(*window->dm(), QStringLiteral("PERSONAL_2012_1")));
}

// The last row's surname is the target, so a successful search must move the cursor. Each
// character is sent as its own key event carrying text, and the search text accumulates in lower
// case.
TEST_F(MainWindowTest, TypingASurnameSearchesTheGrid) {
    ASSERT_TRUE(window->connectToServer());
    BrowseQuery& personal = window->Personal();
    ASSERT_GT(personal.rowCount(), 3);
    const QString target = personal.model()->value(personal.rowCount() - 1, QStringLiteral("FAM")).toString();
    auto* grid = window->page(QStringLiteral("З/п персонала"))->findChild<QTableView*>(QStringLiteral("DBGrid1"));
    const auto type = [grid](const QString& text) {
        for (QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, grid, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    };
    type(target.left(3).toLower());
    EXPECT_EQ(session().SearchText, target.left(3).toLower());
    EXPECT_TRUE(personal.field(QStringLiteral("FAM")).toString().startsWith(target.left(3)));
    const qint64 found = personal.field(QStringLiteral("IDN")).toInt();
    // After "щщщ" nothing matches, and the current row must stay where the surname prefix put it.
    type(QStringLiteral("щщщ"));
    EXPECT_EQ(personal.field(QStringLiteral("IDN")).toInt(), found) << "no match: the grid stays";
    // A space key clears the accumulated search text.
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_TRUE(session().SearchText.isEmpty());
}

// Role 2 is used because its layout shows the month bar.
TEST_F(MainWindowTest, MonthButtonsAndYearItems) {
    role = 2;
    ASSERT_TRUE(window->connectToServer());
    QAction* march = window->monthBar()->findChild<QAction*>(QStringLiteral("Month3"));
    ASSERT_NE(march, nullptr);
    march->trigger();
    EXPECT_EQ(session().CurrMonth, 3);
    EXPECT_EQ(window->panel(0), QStringLiteral("март 2012 год"));
    EXPECT_EQ(window->panel(2), QStringLiteral("F1 - помощь"));

    // Switching to 2005 drops the 2012 view, and switching back to 2012 recreates it with rows.
    // 2004 is listed but disabled.
    window->menuAction(QStringLiteral("2005 год"))->trigger();
    EXPECT_EQ(session().CurrYear, QStringLiteral("2005"));
    EXPECT_EQ(window->Personal().sql(), QStringLiteral("select * from PERSONAL where y2005=\"Y\" order by FAM,IMA,OTCH"));
    EXPECT_FALSE(schema::tableExists(*window->dm(), QStringLiteral("PERSONAL_2012_1"))) << "the old year's view is gone";

    window->menuAction(QStringLiteral("2012 год"))->trigger();
    EXPECT_EQ(window->Personal().sql(), QStringLiteral("select * from PERSONAL_2012_1 order by FAM,IMA,OTCH"));
    EXPECT_GT(window->Personal().rowCount(), 0);
    EXPECT_EQ(window->findChild<QLabel*>(QStringLiteral("CurrGod"))->text(), QStringLiteral("Период: 2012"));
    EXPECT_FALSE(window->menuAction(QStringLiteral("2004 год"))->isEnabled());
}

// March is chosen first, so the close command acts on 2012/3 for employer 1. A confirm answer of
// true lets the close go through.
TEST_F(MainWindowTest, ClosingAndOpeningTheMonthFromTheMenu) {
    ASSERT_TRUE(window->connectToServer());
    window->chooseMonth(3);
    dialogs.confirmAnswers = {true};
    window->menuAction(QStringLiteral("\"Закрыть\" месяц для редактирования ЗП, выработки и табеля"))->trigger();
    const QString closed = QStringLiteral("select count(*) from obj_revoke where god=2012 and mes=3 and rab=1 and is_revoke=%1");
    // The same four obj_revoke rows flip between 1 and 0. The wrong password is refused before any
    // confirmation is asked, and "birch" is the default month-opening password.
    EXPECT_EQ(window->dm()->Temp.scalar(closed.arg(1)).toInt(), 4);
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Сделано!"));

    dialogs.inputAnswers = {QStringLiteral("wrong")};
    window->menuAction(QStringLiteral("\"Открыть\" месяц для редактирования ЗП, выработки и табеля"))->trigger();
    EXPECT_EQ(window->dm()->Temp.scalar(closed.arg(1)).toInt(), 4) << "a wrong password changes nothing";

    dialogs.inputAnswers = {QStringLiteral("birch")};
    dialogs.confirmAnswers = {true};
    window->menuAction(QStringLiteral("\"Открыть\" месяц для редактирования ЗП, выработки и табеля"))->trigger();
    EXPECT_EQ(window->dm()->Temp.scalar(closed.arg(0)).toInt(), 4);
}

TEST_F(MainWindowTest, PeriodTotalsOfTheSocialTaxPage) {
    ASSERT_TRUE(window->connectToServer());
    // Replaces the demo's esn rows with three known months. vsego is 1000, 2000 and 3000 (sum
    // 6000), s14 is 220, 440 and 660 (sum 1320), and komp is 10 each month (sum 30).
    ASSERT_TRUE(window->dm()->runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from esn")); // the demo's own months
        for (int month = 1; month <= 3; ++month)
            u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, komp, s14) values (?, 2012, ?, 1, ?, ?, ?)"),
                   {1, month, 1000.0 * month, 10.0, 220.0 * month});
    }));
    QWidget* page = window->page(QStringLiteral("Суммы ЕСН"));
    auto* period = page->findChild<QComboBox*>(QStringLiteral("ComboPer"));
    period->setCurrentText(QStringLiteral("I квартал"));
    // textActivated is emitted by Qt only on user choice, not by setCurrentText, so the test emits
    // it itself to run the page's handler.
    emit period->textActivated(QStringLiteral("I квартал"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("Zp"))->text(), QStringLiteral("6000.00"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("s14"))->text(), QStringLiteral("1320.00"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("Komp"))->text(), QStringLiteral("30.00"));
    // A single month shows only that month: March's vsego is 3000.
    emit period->textActivated(QStringLiteral("март"));
    EXPECT_EQ(page->findChild<QLineEdit*>(QStringLiteral("Zp"))->text(), QStringLiteral("3000.00"));
    emit period->textActivated(QStringLiteral("произвольно месяцы..."));
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Пока опция остается нереализованной... :-("));
}

// A second program on the same embedded database file: the engine refuses it, and the clerk
// is told why in words, with the engine's own message in the error log.
TEST_F(MainWindowTest, ASecondProgramOnTheEmbeddedDatabaseIsToldWhy) {
    // A second client keeps the embedded database file open. Reading back 'held' proves its
    // connection is established before the window tries to connect.
    QProcess other;
    other.setProgram(QStringLiteral("isql-fb"));
    other.setArguments({QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), dbPath});
    other.setProcessChannelMode(QProcess::MergedChannels);
    other.start();
    ASSERT_TRUE(other.waitForStarted(10000)) << "isql-fb is part of the Firebird tools";
    other.write("select 'held' from rdb$database;\n");
    QByteArray said;
    // Reads until the marker appears, or until a 15-second wait brings nothing more.
    while (!said.contains("held") && other.waitForReadyRead(15000))
        said += other.readAll();
    ASSERT_TRUE(said.contains("held")) << said.toStdString();

    // The refusal must give exactly one message: the usual failure line, then an explanation that
    // another program holds the database, without the engine's raw I/O error text. The engine's
    // text goes to the error log instead.
    EXPECT_FALSE(window->connectToServer());
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString message = dialogs.messages.first();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Соединения не произошло!\r\n")));
    EXPECT_TRUE(message.contains(QStringLiteral("уже открыта другой программой"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("сервер"))) << message.toStdString();
    EXPECT_FALSE(message.contains(QStringLiteral("I/O error"))) << message.toStdString();
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(QStringLiteral("lock"))) << "the engine's words are logged";

    // Closing the write channel after "quit;" lets isql-fb end, so the file is released before the
    // retry.
    other.write("quit;\n");
    other.closeWriteChannel();
    ASSERT_TRUE(other.waitForFinished(15000));
    // With the other program gone the same workstation connects.
    dialogs.messages.clear();
    EXPECT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
}

// Every item of the main menu and of the grids' pop-ups does something visible when chosen: it
// opens a window, asks or says something, or says that its command is not in the program and
// where the clerk finds what it names.
TEST_F(MainWindowTest, EveryMenuItemAnswers) {
    // A month is chosen so that items acting on the current month have one to act on.
    ASSERT_TRUE(window->connectToServer());
    window->chooseMonth(3);
    // Commands that act on the main window itself, tested on their own.
    const QStringList inPlace = {QStringLiteral("соединиться"), QStringLiteral("определить \"Работодателя\""),
                                 QStringLiteral("Обновить данные"), QStringLiteral("Выход"),
                                 QStringLiteral("Отчеты и статистика")}; // shows its page (tests/admin)
    QList<QAction*> items;
    // Walks submenus recursively. It skips separators, disabled and checkable items, year switches
    // and the in-place commands, which all change the window itself rather than answer.
    std::function<void(QMenu*)> collect = [&](QMenu* menu) {
        for (QAction* a : menu->actions()) {
            if (a->menu())
                collect(a->menu());
            else if (!a->isSeparator() && a->isEnabled() && !a->isCheckable() && !a->text().endsWith(QStringLiteral(" год")) &&
                     !inPlace.contains(a->text()))
                items << a;
        }
    };
    for (QAction* top : window->menuBar()->actions())
        if (top->menu())
            collect(top->menu());
    for (const char* popup : {"PopupPersonal", "PopupKadry"})
        collect(window->findChild<QMenu*>(QString::fromLatin1(popup)));
    // Guards against the walk silently finding no items, which would make the silence check pass
    // trivially.
    ASSERT_GT(items.size(), 20);

    QStringList silent;
    for (QAction* item : items) {
        const QString caption = item->text();
        // Counts of questions and messages are taken before each trigger; growth in either counts
        // as an answer.
        const size_t askedBefore = dialogs.asked.size();
        const qsizetype messagesBefore = dialogs.messages.size();
        // Whatever window the item opens is closed again as soon as it shows.
        bool opened = false;
        // A modal window runs its own event loop inside trigger(), so this 20 ms timer fires
        // during that loop. It notes the window and closes it (reject for a QDialog), letting
        // trigger() return.
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    dialog->reject();
                else
                    modal->close();
            }
        });
        closer.start(20);
        item->trigger();
        closer.stop();
        // An item answers if it opened a modal window, asked a question or showed a message; every
        // silent caption is listed in the failure output.
        const bool answered = opened || dialogs.asked.size() > askedBefore || dialogs.messages.size() > messagesBefore;
        if (!answered)
            silent << caption;
    }
    EXPECT_TRUE(silent.isEmpty()) << silent.join(QStringLiteral(" | ")).toStdString();
    // Items another part of the program connected are that part's alone.
    for (const QString& connected : {QStringLiteral("Переопределение группы по возрасту (ПФР)"), QStringLiteral("поиск по ИНН"),
                                     QStringLiteral("Пересчет ЕСН"),
                                     QStringLiteral("Ручная корректировка сумм процентов (упрощенка и т.п.)")})
        EXPECT_FALSE(dialogs.messages.contains(QStringLiteral("Окно \"") + connected + QStringLiteral("\" пока не готово.")))
            << connected.toStdString();
}

} // namespace
