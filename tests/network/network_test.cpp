// The data layer through a Firebird server, as several workstations use it. This program also
// runs the data-layer suite of tests/data with every database opened through the server.
// VELTRON_TEST_SERVER names the server ("localhost/3050"); ISC_USER/ISC_PASSWORD its account.
// Under CI the server must be there: its absence fails the suite instead of skipping it.
#include "core/machine.h"
#include "data/TDM.h"
#include "data/backup/backup.h"
#include "data/schema.h"
#include "data/year_view.h"
#include "payroll/card/salary_card_store.h"
#include "support/scripted_dialogs.h"
#include "support/test_env.h"

#include <QFile>

#include <QElapsedTimer>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kServer = qEnvironmentVariable("VELTRON_TEST_SERVER");
const bool kUnderCi = qEnvironmentVariable("CI") == QStringLiteral("true");

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (kServer.isEmpty()) {
            if (kUnderCi)
                FAIL() << "VELTRON_TEST_SERVER is not set: CI must start a Firebird server for this suite";
            else
                GTEST_SKIP() << "no Firebird server configured (VELTRON_TEST_SERVER)";
        }
        useServerForDatabases(kServer);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

TEST(Network, TwoProcessesWritingLoseNoRows) {
    TempHome home;
    const QString path = testDatabase(home.file(QStringLiteral("shared.fdb")));
    {
        fb::Attachment db = fb::Attachment::create(path, testCredentials());
        schema::applyStatements(db, {QStringLiteral("CREATE TABLE W (IDN INTEGER NOT NULL PRIMARY KEY, "
                                                    "WHO VARCHAR(10))")});
    }
    const int rowsEach = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* who : {"A", "B"}) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(NET_WRITER_PATH), {path, QString::number(rowsEach), QString::fromLatin1(who)});
        ASSERT_TRUE(process->waitForStarted());
        writers.push_back(std::move(process));
    }
    for (auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().toStdString();
    }

    TDM dm;
    dm.openMain(path, testCredentials());
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from W")).toInt(), 2 * rowsEach);
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from W where WHO = \"A\"")).toInt(), rowsEach);
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select max(IDN) from W")).toInt(), 2 * rowsEach)
        << "keys are dense: every allocated key was committed exactly once";
}

// The backup of a database on a server is written by the workstation (gbak as the server's
// client) into its own folder, and restores into a file of the embedded engine.
TEST(Network, ABackupOfAServerDatabaseRestoresIntoALocalFile) {
    TempHome home;
    const QString local = freshMainDatabase(home.file(QStringLiteral("main.fdb")));
    const fb::Credentials c = testCredentials();
    const DbCredentials account{c.user, c.password};

    const backup::BackupResult saved =
        backup::backupDatabase({testDatabase(local), home.file(QStringLiteral("backups")), account});
    ASSERT_TRUE(saved.ok()) << saved.error.toStdString();
    EXPECT_EQ(saved.check.kind, backup::DatabaseKind::Main);
    EXPECT_GT(saved.check.rows, 0);

    const backup::RestoreResult restored =
        backup::restoreDatabase({saved.file, home.file(QStringLiteral("restored.fdb")), DbCredentials{}});
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    EXPECT_EQ(restored.check.kind, backup::DatabaseKind::Main);
    EXPECT_EQ(restored.check.tables, saved.check.tables);
    EXPECT_EQ(restored.check.rows, saved.check.rows);

    // Restoring onto the server's own path is refused: that is done on the server.
    const backup::RestoreResult refused =
        backup::restoreDatabase({saved.file, testDatabase(home.file(QStringLiteral("other.fdb"))), account});
    EXPECT_FALSE(refused.ok());
}

// Two workstations on one year: the second finds the view the first's list stands on and keeps
// it, neither waits for the other, and leaving the year drops nothing the other still reads.
TEST(Network, WorkstationsShareTheYearsViewWithoutWaiting) {
    TempHome home;
    const QString path = testDatabase(freshMainDatabase(home.file(QStringLiteral("main.fdb"))));
    TDM first, second;
    first.openMain(path, testCredentials());
    second.openMain(path, testCredentials());
    const QString count = QStringLiteral("select count(*) from ") + yearViewName(2012, 1);

    CreateYearView(first, 1, 2012);
    ASSERT_TRUE(schema::tableExists(first, yearViewName(2012, 1)));
    EXPECT_EQ(first.Temp.scalar(count).toInt(), 0); // the first's list now uses the view

    QElapsedTimer waited;
    waited.start();
    CreateYearView(second, 1, 2012);
    DropYearView(second, 1, 2012); // the second moves to another year
    EXPECT_LT(waited.elapsed(), first.lockTimeout() * 1000 / 2) << "no DDL waits for the other workstation";

    EXPECT_TRUE(schema::tableExists(second, yearViewName(2012, 1)));
    EXPECT_EQ(first.Temp.scalar(count).toInt(), 0);
    EXPECT_EQ(second.Temp.scalar(count).toInt(), 0);
}

// Two workstations open the same salary card and change different fields. The second save is
// stopped, naming the first's workstation and time, and writes nothing; the card opened again
// shows the first's change, and the second's entry saved on it keeps both.
TEST(Network, TheSecondSaveOfACardOpenedTwiceIsStoppedWithTheFirstsWorkstation) {
    TempHome home;
    const QString local = home.file(QStringLiteral("demo.fdb"));
    copyDemoDatabase(local);
    const QString path = testDatabase(local);
    TDM ws1, ws2;
    ws1.openMain(path, testCredentials());
    ws2.openMain(path, testCredentials());
    const int idn = ws1.Temp.scalar(QStringLiteral("select min(idn) from zp_karta where god=2012 and mes=3 and rabotodat=1")).toInt();
    ASSERT_GT(idn, 0);
    const CardKey key{idn, 2012, 3, 1};
    OpenedCard a = openSalaryCard(ws1, key);
    OpenedCard b = openSalaryCard(ws2, key);
    ASSERT_TRUE(a.stored);

    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    a.card.SverhUr = Money::fromRoubles(300);
    const CardPosting first = postOpenedSalaryCard(ws1, key, a.card, card::computePreview(a.card, a.sources), a.storedRow);
    ASSERT_EQ(first.outcome, MonthWrite::Written);
    EXPECT_FALSE(first.changedElsewhere);

    b.card.Prostoy = Money::fromRoubles(400);
    const CardPosting second = postOpenedSalaryCard(ws2, key, b.card, card::computePreview(b.card, b.sources), b.storedRow);
    ASSERT_TRUE(second.changedElsewhere);
    ASSERT_TRUE(second.lastWrite.has_value());
    EXPECT_EQ(second.lastWrite->workstation, ComputerName());
    EXPECT_GE(second.lastWrite->time, before);
    const QString read = QStringLiteral("select %1 from zp_karta where idn=? and god=2012 and mes=3 and rabotodat=1");
    EXPECT_EQ(ws2.Temp.scalar(read.arg(QStringLiteral("sverhur")), {idn}).toDouble(), 300);

    OpenedCard again = openSalaryCard(ws2, key);
    EXPECT_EQ(again.card.SverhUr, Money::fromRoubles(300));
    again.card.Prostoy = Money::fromRoubles(400);
    const CardPosting third =
        postOpenedSalaryCard(ws2, key, again.card, card::computePreview(again.card, again.sources), again.storedRow);
    EXPECT_EQ(third.outcome, MonthWrite::Written);
    EXPECT_FALSE(third.changedElsewhere);
    EXPECT_EQ(ws1.Temp.scalar(read.arg(QStringLiteral("sverhur")), {idn}).toDouble(), 300);
    EXPECT_EQ(ws1.Temp.scalar(read.arg(QStringLiteral("prostoy")), {idn}).toDouble(), 400);
}

// The test server stopped and started again by the script that started it (its pid file names
// it); false when this server was not started so (a packaged service is left alone).
bool restartTestServer() {
    const QString port = kServer.section(u'/', 1).isEmpty() ? QStringLiteral("3050") : kServer.section(u'/', 1);
    const QString runDir = qEnvironmentVariable("VELTRON_RUN_DIR", QStringLiteral("/tmp/veltron-firebird"));
    if (!QFile::exists(runDir + QStringLiteral("/firebird-") + port + QStringLiteral(".pid")))
        return false;
    const QString script = QStringLiteral(VELTRON_TESTS_DIR "/../scripts/start-firebird-server");
    return QProcess::execute(QStringLiteral("bash"), {script, QStringLiteral("--stop"), port}) == 0 &&
           QProcess::execute(QStringLiteral("bash"), {script, port}) == 0;
}

// The server restarted under an open connection: the first unit after it fails as lost and says
// the connection was made again (the lists are read again); the next one succeeds without a new
// start of the program.
TEST(Network, ASaveAfterTheServerRestartedSucceedsWithoutANewStart) {
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = Dialogs::install(&dialogs);
    const QString path = testDatabase(freshMainDatabase(home.file(QStringLiteral("main.fdb"))));
    {
        TDM dm;
        dm.openMain(path, testCredentials());
        int reconnects = 0;
        dm.onReconnected = [&] { ++reconnects; };
        ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("create table ping (n integer)")); }));
        const auto save = [&](int n) {
            return dm.runUnit([n](UnitOfWork& u) { u.exec(QStringLiteral("insert into ping values(?)"), {n}); });
        };
        ASSERT_TRUE(save(1));
        if (!restartTestServer()) {
            Dialogs::install(previous);
            GTEST_SKIP() << "the server was not started by scripts/start-firebird-server";
        }
        EXPECT_FALSE(save(2)) << "the connection the unit started on is gone";
        EXPECT_EQ(dialogs.messages, QStringList{kReconnectedText});
        EXPECT_EQ(reconnects, 1);
        EXPECT_TRUE(save(3));
        EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from ping where n in (1, 3)")).toInt(), 2);
        EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from ping")).toInt(), 2);
        dm.Temp.close();
    }
    Dialogs::install(previous);
}

} // namespace
