// The page "Администратор" on a signed-in main window over the demo enterprise: its password,
// the workstation list and message, the statement of the page "SQL", the settings tree, and the
// workstation's own row from connection to close.
#include "admin/messages/active_users_store.h"
#include "app/signin/passwords.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "support/main_window_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTcpServer>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace {

// The tab caption used to look the page up in the main window.
const QString kAdminPage = QStringLiteral("Администратор");
// The only answer that opens the page; the first test shows that even the same digits with a
// leading space are refused.
const QString kPassword = QStringLiteral("58264720");

// Returns an empty string when the file cannot be opened, so a missing log makes the contains
// checks fail instead of throwing.
QString readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Each test gets a fresh demo main window signed in with role 1, taking workstation messages on a
// free local port.
class AdminPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        Registry registry;
        QTcpServer probe;
        // Listening on port 0 lets the system pick a free port; closing the probe frees it for the
        // program, which reads it back as MessagePort.
        probe.listen(QHostAddress::LocalHost, 0);
        port = probe.serverPort();
        probe.close();
        // The settings are written before env.connect, because connecting puts this workstation on
        // line under StationName at StationAddress and this port, which later tests check.
        registry.write(reg::Net, QStringLiteral("MessagePort"), port);
        registry.write(reg::Net, QStringLiteral("StationName"), QStringLiteral("АДМИН"));
        registry.write(reg::Net, QStringLiteral("StationAddress"), QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        page = env.window().page(kAdminPage);
        ASSERT_NE(page, nullptr);
    }

    ScriptedDialogs& dialogs() { return env.dialogs(); }
    // Searches only below the admin page.
    template <class T> T* find(const QString& name) { return page->findChild<T*>(name); }

    // Shows the page with that answer to the password question; whether it stayed shown.
    bool showPage(std::optional<QString> answer) {
        TF_Main& window = env.window();
        // Switching to another page first makes the switch to the admin page a real change, so the
        // password question comes again.
        window.pages()->setCurrentWidget(window.page(QStringLiteral("З/п персонала")));
        // One queued answer for the single question; std::nullopt stands for cancelling the input.
        dialogs().inputAnswers = {answer};
        window.pages()->setCurrentWidget(page);
        // A refused password leaves the previous page current, so comparing the current widget
        // tells whether the page opened.
        return window.pages()->currentWidget() == page;
    }

    // Messages are cleared before the click, so the result is true only when the single message
    // after the run is the success text; `confirmed` answers the confirmation asked before
    // running.
    bool runSql(const QString& statement, bool confirmed = true) {
        find<QLineEdit>(QStringLiteral("SQL_Go"))->setText(statement);
        dialogs().confirmAnswers = {confirmed};
        dialogs().messages.clear();
        find<QPushButton>(QStringLiteral("BitBtn_Go"))->click();
        return dialogs().messages == QStringList{QStringLiteral("Успешно!")};
    }

    int count(const QString& sql) { return int(env.dm().Temp.scalar(sql).toInt()); }

    // Demo data with role 1; the environment is built with the fixture and connected in SetUp.
    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
    QWidget* page = nullptr;
    quint16 port = 0;
};

TEST_F(AdminPageTest, ThePasswordIsAskedEveryTimeAndOnlyTheExactOneOpens) {
    const struct {
        std::optional<QString> answer;
        bool opens;
    } cases[] = {
        {kPassword, true},
        {QString(), false},
        {std::nullopt, false}, // cancelled
        {QStringLiteral(" 58264720"), false},
        {QStringLiteral("580247"), false}, // the role's sign-in password is another one
    };
    // Messages and questions are cleared for each case, so every row proves the question was asked
    // again, exactly once.
    for (const auto& c : cases) {
        dialogs().messages.clear();
        dialogs().questions.clear();
        EXPECT_EQ(showPage(c.answer), c.opens) << c.answer.value_or(QStringLiteral("<cancel>")).toStdString();
        EXPECT_EQ(dialogs().questions, QStringList{QStringLiteral("Пароль:")});
        if (c.opens) {
            EXPECT_TRUE(dialogs().messages.isEmpty());
        } else {
            // A refused answer gives a single refusal message and leaves the payroll page current.
            EXPECT_EQ(dialogs().messages, QStringList{QStringLiteral("Нельзя")});
            EXPECT_EQ(env.window().pages()->currentWidget(), env.window().page(QStringLiteral("З/п персонала")));
        }
    }
}

TEST_F(AdminPageTest, TheListShowsTheWorkstationsOnLineAndASendReportsEachOne) {
    // This program put itself on line when it connected.
    EXPECT_EQ(workstationAddress(env.dm(), QStringLiteral("АДМИН")), joinAddress(QStringLiteral("127.0.0.1"), port));
    // A second row is inserted directly, at an address where nothing listens, standing for a
    // workstation that is gone.
    env.dm().runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('127.0.0.1:1', 'СКЛАД')"));
    });
    ASSERT_TRUE(showPage(kPassword));
    auto* inner = find<QTabWidget>(QStringLiteral("PageControl_Admin"));
    // Moving the inner tab away and back is what the test relies on to get the list shown with
    // both rows.
    inner->setCurrentIndex(1);
    inner->setCurrentIndex(0);
    auto* list = find<QListWidget>(QStringLiteral("ListUser"));
    ASSERT_EQ(list->count(), 2);
    QStringList shown;
    for (int i = 0; i < list->count(); ++i)
        shown << list->item(i)->text();
    // Sorted before comparing, because the order of the list is not part of the check.
    shown.sort();
    EXPECT_EQ(shown, (QStringList{QStringLiteral("АДМИН"), QStringLiteral("СКЛАД")}));

    // Nothing marked: nothing happens.
    dialogs().messages.clear();
    // With nothing selected, the send neither sends nor reports anything.
    find<QPushButton>(QStringLiteral("BitBtn_Send"))->click();
    EXPECT_TRUE(dialogs().messages.isEmpty());

    // To itself and to a workstation that is gone.
    for (int i = 0; i < list->count(); ++i)
        list->item(i)->setSelected(true);
    find<QPlainTextEdit>(QStringLiteral("Mess"))->setPlainText(QStringLiteral("  проверка связи  "));
    find<QPushButton>(QStringLiteral("BitBtn_Send"))->click();
    // Both results arrive in one message, with one part per workstation.
    ASSERT_EQ(dialogs().messages.size(), 1);
    EXPECT_TRUE(dialogs().messages[0].contains(QStringLiteral("АДМИН: доставлено"))) << dialogs().messages[0].toStdString();
    EXPECT_TRUE(dialogs().messages[0].contains(QStringLiteral("СКЛАД: нет связи")));

    // The program received its own message: a box of plain text naming the sender.
    QMessageBox* box = nullptr;
    // Delivery to itself goes through the port and the event loop, so events are pumped in 20 ms
    // steps, up to 100 times, until the received box appears.
    for (int i = 0; i < 100 && !box; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        box = env.window().findChild<QMessageBox*>(QStringLiteral("ReceivedMessage"));
    }
    ASSERT_NE(box, nullptr);
    // The padding spaces of the sent text are gone, and sender and text are joined by CRLF.
    EXPECT_EQ(box->text(), QStringLiteral("Сообщение от: АДМИН:\r\nпроверка связи"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_FALSE(box->isModal());
    box->close();
}

TEST_F(AdminPageTest, ARefusedStatementLeavesNothingAndIsLogged) {
    ASSERT_TRUE(showPage(kPassword));
    // Counted first, so the later checks compare against the demo's own REPORTS rows.
    const int before = count(QStringLiteral("select count(*) from REPORTS"));
    // The first insert succeeds, the second breaks the key: the unit is rolled back whole.
    const QString statement = QStringLiteral(
        "execute block as begin insert into REPORTS (IDN, NAME) values (901, \"a\"); "
        "insert into REPORTS (IDN, NAME) values (901, \"b\"); end");
    // The second insert repeats key 901, so the block fails and the first insert must be undone
    // with it.
    EXPECT_FALSE(runSql(statement));
    EXPECT_EQ(dialogs().messages.value(0), kRollbackMessage);
    EXPECT_EQ(count(QStringLiteral("select count(*) from REPORTS")), before);
    // The error log keeps the text of the statement that failed.
    EXPECT_TRUE(readAll(errorLogPath()).contains(QStringLiteral("values (901, \"b\")")));

    // An empty statement fails the same way.
    EXPECT_FALSE(runSql(QString()));
    // An empty statement gives the same rollback message as a failing one.
    EXPECT_EQ(dialogs().messages.value(0), kRollbackMessage);

    // Declined at the confirmation: not run at all.
    EXPECT_FALSE(runSql(QStringLiteral("insert into REPORTS (IDN, NAME) values (902, \"c\")"), false));
    // When the confirmation is declined, nothing is said and no row is added.
    EXPECT_TRUE(dialogs().messages.isEmpty());
    EXPECT_EQ(count(QStringLiteral("select count(*) from REPORTS")), before);

    // Accepted: committed, and the base log names the statement and the user.
    EXPECT_TRUE(runSql(QStringLiteral("insert into REPORTS (IDN, NAME) values (902, \"c\")")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from REPORTS where IDN=902")), 1);
    // The base log's path is the Log setting under Common.
    const QString baseLog = readAll(Registry().readString(reg::Common, QStringLiteral("Log")));
    EXPECT_TRUE(baseLog.contains(QStringLiteral("SQL выполнен: insert into REPORTS (IDN, NAME) values (902, \"c\")")));
    EXPECT_TRUE(baseLog.contains(QStringLiteral("SQL откат: execute block")));
    EXPECT_TRUE(baseLog.contains(session().UserName)) << session().UserName.toStdString();
}

TEST_F(AdminPageTest, DdlOnTheViewTheGridsShowWorks) {
    ASSERT_TRUE(showPage(kPassword));
    TF_Main& window = env.window();
    // The row count is taken before the DDL and checked after it, so redefining the view the grid
    // reads must leave the grid as it was.
    const int rows = window.Personal().rowCount();
    ASSERT_GT(rows, 0);
    // The employee grid and the lookups have read the year's view: redefine it unchanged.
    TDM& dm = env.dm();
    const QString view = QStringLiteral("PERSONAL_2012_1");
    // The view's stored source and column names come from the system tables, so the alter restates
    // the same definition.
    const QString source = dm.Temp.scalar(QStringLiteral("select rdb$view_source from rdb$relations where rdb$relation_name=?"), {view})
                               .toString();
    const fb::Table fields = dm.Temp.fetchAll(
        QStringLiteral("select rdb$field_name from rdb$relation_fields where rdb$relation_name=? order by rdb$field_position"), {view});
    QStringList columns;
    for (const fb::Row& row : fields.rows)
        columns << row[0].toString().trimmed();
    ASSERT_FALSE(source.isEmpty());
    EXPECT_TRUE(runSql(QStringLiteral("alter view ") + view + u'(' + columns.join(u',') + QStringLiteral(") as ") + source))
        << dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(window.Personal().rowCount(), rows);

    // A new view, then gone again.
    EXPECT_TRUE(runSql(QStringLiteral("create view V_ADMIN_TEST as select IDN, FAM from ") + view));
    // A view over the year's view has as many rows as the employee grid.
    EXPECT_EQ(count(QStringLiteral("select count(*) from V_ADMIN_TEST")), rows);
    EXPECT_TRUE(runSql(QStringLiteral("drop view V_ADMIN_TEST")));
    // After the drop, rdb$relations no longer lists the view.
    EXPECT_EQ(count(QStringLiteral("select count(*) from rdb$relations where rdb$relation_name='V_ADMIN_TEST'")), 0);
}

TEST_F(AdminPageTest, TheSettingsTreeShowsNoSecret) {
    // A role password is stored first, so the settings hold a value the tree must not show.
    setPassword(Secret::Role2, QStringLiteral("новый-пароль"));
    ASSERT_TRUE(Registry().valueExists(kPasswordsKey, QStringLiteral("Role2")));
    ASSERT_TRUE(showPage(kPassword));
    auto* tree = find<QTreeWidget>(QStringLiteral("TreeView1"));
    auto* memo = find<QPlainTextEdit>(QStringLiteral("Memo1"));
    // The first top-level item is the common section with two children: the settings, then the
    // network values.
    QTreeWidgetItem* common = tree->topLevelItem(0);
    ASSERT_EQ(common->text(0), QStringLiteral("Общие"));
    ASSERT_EQ(common->childCount(), 2);
    tree->setCurrentItem(common->child(0));
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("Common\\PathBase = ")));
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("DbPassword")));
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("plumgrove")));
    EXPECT_FALSE(memo->toPlainText().contains(QStringLiteral("pbkdf2")));
    tree->setCurrentItem(common->child(1));
    // The second child shows the address this workstation registered, with its port.
    EXPECT_TRUE(memo->toPlainText().contains(QStringLiteral("127.0.0.1:%1").arg(port)));
}

TEST_F(AdminPageTest, ClosingTheProgramTakesItsRowAway) {
    EXPECT_EQ(workstationNames(env.dm()), QStringList{QStringLiteral("АДМИН")});
    // Closing the window takes this workstation's row away, leaving no names.
    env.window().close();
    EXPECT_TRUE(workstationNames(env.dm()).isEmpty());
}

// "Импорт" runs the 2003 income-tax DBF fill the statutory reports register; a working year
// without that year's registers has nothing to write.
TEST_F(AdminPageTest, ImportRunsTheIncomeTaxDbfFill) {
    ASSERT_TRUE(showPage(kPassword));
    dialogs().messages.clear();
    // BitBtn5 is the import button; with nothing to write, only the message comes.
    find<QPushButton>(QStringLiteral("BitBtn5"))->click();
    EXPECT_EQ(dialogs().messages, QStringList{QStringLiteral("Нет записей для экспорта!")});
}

} // namespace
