// Units of work: all or nothing, the failure reported and logged, key allocation, and a write
// conflict between two connections to one database.
#include "core/logs.h"
#include "core/paths.h"
#include "core/session.h"
#include "data/fb/db_error.h"
#include "data/TDM.h"
#include "data/schema.h"
#include "support/test_env.h"

#include <QFile>
#include <QSettings>

#include <gtest/gtest.h>

namespace {

// Each test gets its own home folder, a database holding only table W, and a ScriptedDialogs
// collecting every message; TearDown puts back the dialogs that were installed before.
class UnitOfWorkTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous = Dialogs::install(&dialogs);
        // IDN is the primary key, so a repeated key fails the insert, and NAIM holds at most 10
        // characters.
        path = testDatabase(home.file(QStringLiteral("uow.fdb")));
        {
            // The inner block destroys this attachment before dm opens the same file.
            fb::Attachment db = fb::Attachment::create(path, testCredentials());
            schema::applyStatements(db, {QStringLiteral("CREATE TABLE W (IDN INTEGER NOT NULL PRIMARY KEY, "
                                                        "NAIM VARCHAR(10))")});
        }
        dm.openMain(path, testCredentials());
    }
    void TearDown() override { Dialogs::install(previous); }

    qint64 count() { return dm.Temp.scalar(QStringLiteral("select count(*) from W")).toInt(); }
    // Returns an empty string when the log file does not exist or cannot be opened.
    QString errorLog() {
        QFile f(errorLogPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Members are initialised in declaration order, so the home folder exists before path and dm
    // use it, and dm is destroyed before home.
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
    QString path;
    TDM dm;
};

TEST_F(UnitOfWorkTest, UnwritableErrorLogChangesNeitherOutcomeNorMessage) {
    // The log's folder is a file: no line can be written.
    const QString blocker = home.file(QStringLiteral("not_a_folder"));
    QFile(blocker).open(QIODevice::WriteOnly);
    const QString logPath = blocker + QStringLiteral("/error_log.txt");
    // The error log path is read from the Common/Log key of the settings file.
    QSettings(paths::iniFile(), QSettings::IniFormat).setValue(QStringLiteral("Common/Log"), logPath);

    // The second insert repeats key 1, so the unit fails and the first insert is rolled back too.
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into W values (1, \"первый\")"));
        u.exec(QStringLiteral("insert into W values (1, \"тот же\")"));
    }));
    EXPECT_EQ(count(), 0);
    // Without a main window the log's state goes to the dialogs, once, before the failure.
    EXPECT_EQ(dialogs.messages, (QStringList{logUnavailableText(logPath), kRollbackMessage}));
    // runUnitOrThrow rethrows the database error, shows no message, and the unwritable log does
    // not replace the error.
    EXPECT_THROW(dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("insert into nowhere values (1)")); }),
                 fb::DbError)
        << "the caller gets the database's failure, not the log's";
    EXPECT_EQ(dialogs.messages.size(), 2) << "told once";

    // Key 1 can be inserted again, which shows the failed unit left nothing behind.
    EXPECT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("insert into W values (1, \"один\")")); }));
    EXPECT_EQ(count(), 1);
}

// Kept statements are reused across units; W2 is created in a unit of its own before any kept
// statement names it.
TEST_F(UnitOfWorkTest, KeptStatementsLastAcrossUnitsAndLetDdlThrough) {
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("create table W2 (IDN integer)"));
    }));
    for (int idn = 1; idn <= 2; ++idn)
        ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
            u.execKept(QStringLiteral("insert into W values (?, ?)"), {idn, "k"});
            u.execKept(QStringLiteral("insert into W2 values (?)"), {idn});
            // Each pass adds one row, so the count seen inside the unit equals idn: 1, then 2.
            EXPECT_EQ(u.scalarKept(QStringLiteral("select count(*) from W")).toInt(), idn) << "sees its own row";
        }));
    EXPECT_EQ(dm.fetchKept(QStringLiteral("select * from W")).columns.size(), 2);

    // DDL on tables that kept statements name goes through, and later reads see the new shape.
    EXPECT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("drop table W2")); }));
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("alter table W add N2 integer")); }));
    // After the alter the kept select returns three columns, so it sees the table's new shape.
    EXPECT_EQ(dm.fetchKept(QStringLiteral("select * from W")).columns.size(), 3);
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
}

TEST_F(UnitOfWorkTest, CommitsAllStatementsAndBrowseSeesThem) {
    EXPECT_TRUE(dm.runUnit([](UnitOfWork& u) {
        // On an empty table nextKey gives 1; the second call sees the first insert and gives 2.
        u.exec(QStringLiteral("insert into W values (?, ?)"), {u.nextKey(QStringLiteral("W")), "один"});
        u.exec(QStringLiteral("insert into W values (?, ?)"), {u.nextKey(QStringLiteral("W")), "два"});
    }));
    EXPECT_EQ(count(), 2) << "the kept-open browse transaction sees committed rows";
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select max(IDN) from W")).toInt(), 2) << "keys 1, 2 after an empty table";
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(UnitOfWorkTest, FailingSecondStatementLeavesNothingReportsAndLogs) {
    // The user name goes into the log line as "user: Admin".
    session().UserName = QStringLiteral("Admin");
    // The name is longer than NAIM's 10 characters, so the second statement fails.
    const QString bad = QStringLiteral("insert into W values (2, \"слишком длинное имя\")");
    EXPECT_FALSE(dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into W values (1, \"первый\")"));
        u.exec(bad);
    }));
    EXPECT_EQ(count(), 0);
    ASSERT_EQ(dialogs.messages.size(), 1);
    // The name is too long for its column: the user is told so after the rollback message.
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("При выполнении проводки произошла непредвиденная ошибка!\r\nСовершен откат"
                                                  "\r\nТекст длиннее, чем вмещает поле базы данных."));
    const QString log = errorLog();
    // The log line names the user and the failing statement, and ends with CRLF.
    EXPECT_TRUE(log.contains(QStringLiteral("\" : user: Admin : ") + bad)) << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("\r\n")));

    // The module is usable again afterwards.
    EXPECT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("insert into W values (1, \"снова\")")); }));
    EXPECT_EQ(count(), 1);
}

TEST_F(UnitOfWorkTest, OwnFailureTextAndQuietVariant) {
    // A failure text passed to runUnit replaces the default message entirely.
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("insert into NOWHERE values (1)")); },
                            QStringLiteral("Ошибка записи табеля")));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Ошибка записи табеля")});

    EXPECT_THROW(dm.runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("insert into NOWHERE values (1)")); }),
                 fb::DbError);
    EXPECT_EQ(dialogs.messages.size(), 1) << "the quiet variant shows nothing";
}

// An exception that is not a database error also rolls the unit back and makes runUnit return
// false.
TEST_F(UnitOfWorkTest, ExceptionFromProgramLogicRollsBackToo) {
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into W values (1, \"x\")"));
        throw std::runtime_error("validation failed");
    }));
    EXPECT_EQ(count(), 0);
}

TEST_F(UnitOfWorkTest, ReadsInsideTheUnitSeeItsOwnWrites) {
    EXPECT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into W values (7, \"x\")"));
        // nextKey gives the maximum key plus one: after key 7 it gives 8, not the row count plus
        // one.
        EXPECT_EQ(u.nextKey(QStringLiteral("W")), 8);
        EXPECT_EQ(u.select(QStringLiteral("select NAIM from W where IDN = ?"), {7}).rows.size(), 1u);
    }));
}

TEST_F(UnitOfWorkTest, KeyNamesAreCheckedIdentifiers) {
    // A key name carrying statement text is refused and the unit fails.
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) { u.nextKey(QStringLiteral("W; delete from W")); }));
}

TEST_F(UnitOfWorkTest, WriteConflictBetweenTwoConnectionsFailsTheLaterUnit) {
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("insert into W values (1, \"было\")")); }));

    // A second workstation (another connection) holds an uncommitted change of the row.
    TDM other;
    other.openMain(path, testCredentials());
    // The other connection's write transaction holds an uncommitted update of row 1 until it
    // commits.
    other.Trans2.start(other.Database, fb::TxMode::Write);
    fb::Query holder;
    holder.bindTo(other.Database, other.Trans2);
    holder.execute(QStringLiteral("update W set NAIM = \"чужое\" where IDN = 1"));

    // The lock timeout bounds the wait on the held row, so the unit fails instead of waiting for
    // the other transaction.
    dm.setLockTimeout(1);
    EXPECT_FALSE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("update W set NAIM = \"наше\" where IDN = 1")); }));
    EXPECT_EQ(dialogs.messages.size(), 1);
    // The refused statement is written to the error log.
    EXPECT_TRUE(errorLog().contains(QStringLiteral("update W set NAIM = \"наше\" where IDN = 1")));

    // The query is replaced by an empty one before the commit, so it no longer refers to Trans2
    // when that transaction ends.
    holder = fb::Query();
    other.Trans2.commit();
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select NAIM from W where IDN = 1")).toString(), QStringLiteral("чужое"))
        << "the committed change of the other connection stands, nothing was lost silently";
}

} // namespace
