// Backups and restores run by the batch tool in crowded and killed runs: a second restore into a
// target that is being restored is refused without touching the first one's file, and a killed
// run takes its gbak with it and leaves nothing that stops the next run.
#include "backup_support.h"
#include "cli/cli_process.h"
#include "data/fb/attachment.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "support/test_env.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <gtest/gtest.h>

#include <csignal>

using backup_test::entries;

namespace {

// A main database big enough that gbak takes a moment over it: a demo enterprise and a table of
// some tens of megabytes.
QString bigDatabase(const TempHome& home) {
    const QString path = home.file(QStringLiteral("database/dalver.fdb"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    copyDemoDatabase(path);
    fb::Attachment db = fb::Attachment::open(path, testCredentials());
    for (const char* sql :
         {"create table padding (n integer, t varchar(400))",
          "execute block as declare i integer = 0; begin while (i < 120000) do begin "
          "insert into padding values (:i, rpad('', 380, 'x') || :i); i = i + 1; end end"}) {
        fb::Transaction tx;
        tx.start(db, fb::TxMode::Write);
        fb::Query q;
        q.bindTo(db, tx);
        q.execute(QString::fromLatin1(sql));
        q.close();
        tx.commit();
    }
    return path;
}

// The batch tool started as a process with its own Firebird lock folder (a process killed while
// holding the engine's shared lock would otherwise stop every later one).
class Tool {
public:
    Tool(const TempHome& home, const QStringList& args) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("FIREBIRD_LOCK"), home.file(QStringLiteral("fb-lock")));
        m_process.setProcessEnvironment(env);
        m_process.start(QStringLiteral(VELTRON_CLI_PATH), args);
        m_process.waitForStarted();
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() == QProcess::Running; }
    int finish() {
        m_process.waitForFinished(300000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }
    QString err() { return QString::fromUtf8(m_process.readAllStandardError()); }
    void killHard() {
        ::kill(pid_t(pid()), SIGKILL);
        m_process.waitForFinished(30000);
    }

private:
    QProcess m_process;
};

// Waits until the folder holds a file whose name ends with `suffix` (gbak's working file, not the
// lock beside it); false when the tool ended first.
bool waitForFile(const QString& dir, const QString& suffix, const Tool& tool) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < 120000 && tool.running()) {
        for (const QString& name : entries(dir))
            if (name.endsWith(suffix))
                return true;
        QThread::usleep(500);
    }
    return false;
}

// The gbak processes whose parent is `parent`, read from /proc.
QList<qint64> gbakChildrenOf(qint64 parent) {
    QList<qint64> children;
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromLatin1(stat.readAll());
        const qsizetype close = text.lastIndexOf(u')');
        const QString name = text.mid(text.indexOf(u'(') + 1, close - text.indexOf(u'(') - 1);
        const QStringList rest = text.mid(close + 2).split(u' ');
        if (name == u"gbak" && rest.size() > 1 && rest[1].toLongLong() == parent)
            children << pid.toLongLong();
    }
    return children;
}

bool alive(qint64 pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromLatin1(stat.readAll());
    return !text.mid(text.lastIndexOf(u')') + 2).startsWith(u'Z');
}

bool endsWithin(qint64 pid, int ms) {
    QElapsedTimer waited;
    waited.start();
    while (alive(pid) && waited.elapsed() < ms)
        QThread::msleep(20);
    return !alive(pid);
}

QStringList hidden(const QString& dir) {
    QStringList names;
    for (const QString& name : entries(dir))
        if (name.startsWith(u'.'))
            names << name;
    return names;
}

class BackupKill : public ::testing::Test {
protected:
    void SetUp() override {
        database = bigDatabase(home);
        backups = home.file(QStringLiteral("Backup"));
        Tool first(home, {QStringLiteral("backup"), QStringLiteral("--main"), database, QStringLiteral("--out"),
                          backups});
        ASSERT_EQ(first.finish(), 0) << first.err().toStdString();
        const QStringList made = QDir(backups).entryList({QStringLiteral("*.fbk")}, QDir::Files);
        ASSERT_EQ(made.size(), 1);
        backupFile = QDir(backups).filePath(made.first());
        restored = home.file(QStringLiteral("restored/dalver.fdb"));
    }

    TempHome home;
    QString database, backups, backupFile, restored;
};

// Before: the second restore said "восстановление в этот файл уже идет" and removed the first one's
// working file, so the first failed too.
TEST_F(BackupKill, ARefusedRestoreLeavesTheRunningOneAlone) {
    Tool first(home, {QStringLiteral("restore"), backupFile, QStringLiteral("--to"), restored});
    ASSERT_TRUE(waitForFile(QFileInfo(restored).absolutePath(), QStringLiteral(".part"), first))
        << "the restore ended before a second one could be started";
    Tool second(home, {QStringLiteral("restore"), backupFile, QStringLiteral("--to"), restored});
    EXPECT_EQ(second.finish(), 1);
    EXPECT_TRUE(second.err().contains(QStringLiteral("уже идет")));
    ASSERT_EQ(first.finish(), 0) << first.err().toStdString();
    EXPECT_EQ(entries(QFileInfo(restored).absolutePath()), QStringList{QStringLiteral("dalver.fdb")});
    backup_test::Reader original(database), copy(restored);
    EXPECT_EQ(copy.rowCounts(), original.rowCounts());
}

// Before: gbak went on with parent 1, its hidden file stayed, and the next restore into the target
// was refused as already running.
TEST_F(BackupKill, AKilledRestoreEndsItsGbakAndTheNextRestoreRuns) {
    const QString folder = QFileInfo(restored).absolutePath();
    Tool killed(home, {QStringLiteral("restore"), backupFile, QStringLiteral("--to"), restored});
    ASSERT_TRUE(waitForFile(folder, QStringLiteral(".part"), killed));
    const QList<qint64> gbak = gbakChildrenOf(killed.pid());
    ASSERT_EQ(gbak.size(), 1);
    killed.killHard();
    EXPECT_TRUE(endsWithin(gbak.first(), 20000)) << "gbak outlived the tool that started it";

    Tool next(home, {QStringLiteral("restore"), backupFile, QStringLiteral("--to"), restored});
    ASSERT_EQ(next.finish(), 0) << next.err().toStdString();
    EXPECT_TRUE(hidden(folder).isEmpty()) << hidden(folder).join(u' ').toStdString();
    backup_test::Reader original(database), copy(restored);
    EXPECT_EQ(copy.rowCounts(), original.rowCounts());
}

TEST_F(BackupKill, AKilledBackupEndsItsGbakAndTheNextBackupClearsItsFiles) {
    Tool killed(home, {QStringLiteral("backup"), QStringLiteral("--main"), database, QStringLiteral("--out"), backups});
    ASSERT_TRUE(waitForFile(backups, QStringLiteral(".part"), killed));
    const QList<qint64> gbak = gbakChildrenOf(killed.pid());
    ASSERT_EQ(gbak.size(), 1);
    killed.killHard();
    EXPECT_TRUE(endsWithin(gbak.first(), 20000)) << "gbak outlived the tool that started it";

    Tool next(home, {QStringLiteral("backup"), QStringLiteral("--main"), database, QStringLiteral("--out"), backups});
    ASSERT_EQ(next.finish(), 0) << next.err().toStdString();
    EXPECT_TRUE(hidden(backups).isEmpty()) << hidden(backups).join(u' ').toStdString();
    EXPECT_EQ(QDir(backups).entryList({QStringLiteral("*.fbk")}, QDir::Files).size(), 2);
}

} // namespace
