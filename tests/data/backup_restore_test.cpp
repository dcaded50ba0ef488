// Backup and restore through gbak: a demo enterprise makes the round trip with every row, and
// whatever fails leaves nothing behind and replaces nothing.
#include "backup_support.h"
#include "data/backup/backup.h"
#include "data/fb/attachment.h"
#include "support/test_env.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <vector>

#include <gtest/gtest.h>

using namespace backup;
using backup_test::entries;
using backup_test::Reader;

namespace {

// Each test gets a fresh TempHome holding a copy of the demo database; outDir is only a path, and
// the tests check which entries it holds.
class BackupRestoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        database = home.file(QStringLiteral("database/dalver.fdb"));
        copyDemoDatabase(database);
        outDir = home.file(QStringLiteral("Backup"));
    }

    // The request's time is fixed, so the backup's name is known in advance and two calls in one
    // test share the same second.
    BackupResult backUp(const QString& db) {
        BackupRequest request;
        request.database = db;
        request.outDir = outDir;
        request.credentials = testCredentials();
        request.at = QDateTime(QDate(2026, 12, 13), QTime(5, 40, 17));
        return backupDatabase(request);
    }

    // The target may be a local path or a server path; refusals come back as an error in the
    // result, as the tests below check.
    RestoreResult restore(const QString& file, const QString& target) {
        RestoreRequest request;
        request.backupFile = file;
        request.target = target;
        request.credentials = testCredentials();
        return restoreDatabase(request);
    }

    TempHome home;
    QString database, outDir;
};

// Corrupted copies of a good backup, each made from its bytes.
struct Damage {
    const char* name;
    QByteArray (*apply)(const QByteArray& good);
};

// The four damages keep half the bytes, replace the first 64, replace every byte with noise of the
// same length, or leave nothing.
const Damage kDamages[] = {
    {"truncated to half", [](const QByteArray& good) { return good.left(good.size() / 2); }},
    {"header overwritten", [](const QByteArray& good) { return QByteArray(64, '\x5a') + good.mid(64); }},
    {"random bytes",
     [](const QByteArray& good) {
         QByteArray noise(good.size(), '\0');
         // A fixed seed makes the noise the same on every run.
         QRandomGenerator generator(7);
         for (char& c : noise)
             c = char(generator.bounded(256));
         return noise;
     }},
    {"empty", [](const QByteArray&) { return QByteArray(); }},
};

} // namespace

TEST_F(BackupRestoreTest, DemoEnterpriseRoundTripKeepsEveryTableRowAndValue) {
    const BackupResult backup = backUp(database);
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    EXPECT_EQ(backup.file, outDir + QStringLiteral("/dalver_2026-12-13_05-40-17.fbk"));
    EXPECT_EQ(entries(outDir), QStringList{QStringLiteral("dalver_2026-12-13_05-40-17.fbk")})
        << "no working file left";
    EXPECT_EQ(backup.size, QFileInfo(backup.file).size());
    // Neither the group nor others may read the backup file.
    EXPECT_FALSE(
        QFileInfo(backup.file).permissions().testAnyFlags(QFileDevice::ReadGroup | QFileDevice::ReadOther))
        << "the backup holds every figure: its owner's only";

    const QString target = home.file(QStringLiteral("restored/dalver_new.fdb"));
    const RestoreResult restored = restore(backup.file, target);
    ASSERT_TRUE(restored.ok()) << restored.error.toStdString();
    EXPECT_EQ(restored.target, QFileInfo(target).absoluteFilePath());
    EXPECT_EQ(entries(QFileInfo(target).absolutePath()), QStringList{QStringLiteral("dalver_new.fdb")});
    EXPECT_EQ(restored.check.kind, DatabaseKind::Main);

    Reader original(database), copy(target);
    const auto counts = original.rowCounts();
    EXPECT_EQ(copy.rowCounts(), counts);
    // These two tables must hold rows, so equal counts cannot come from two empty copies.
    ASSERT_GT(counts.at(QStringLiteral("PERSONAL")), 0);
    ASSERT_GT(counts.at(QStringLiteral("ZP_KARTA")), 0);
    // The total over all tables; for example 3 rows in one table and 10 in another give 13, which
    // the backup's and the restore's checks must both report.
    qint64 rows = 0;
    for (const auto& [table, count] : counts)
        rows += count;
    // What the backup's own check and the restore report agree with the count made here.
    EXPECT_EQ(backup.check.rows, rows);
    EXPECT_EQ(restored.check.rows, rows);
    EXPECT_EQ(restored.check.tables, int(counts.size()));
    // Equal counts could hide changed values, so these five tables are also compared by digest.
    for (const QString& table :
         {QStringLiteral("PERSONAL"), QStringLiteral("ZP_KARTA"), QStringLiteral("ESN"),
          QStringLiteral("TABEL_RAB"), QStringLiteral("SPR_UNIVER")})
        EXPECT_EQ(copy.digest(table), original.digest(table)) << table.toStdString();
}

// Both backups get the same fixed time, so the second name takes the suffix _2 and the first file
// stays.
TEST_F(BackupRestoreTest, SecondBackupInTheSameSecondGetsItsOwnName) {
    ASSERT_TRUE(backUp(database).ok());
    const BackupResult second = backUp(database);
    ASSERT_TRUE(second.ok()) << second.error.toStdString();
    EXPECT_EQ(QFileInfo(second.file).fileName(), QStringLiteral("dalver_2026-12-13_05-40-17_2.fbk"));
    EXPECT_EQ(entries(outDir).size(), 2) << "the first backup is kept";
}

// The progress window follows gbak's stages, each counting up to its table list, and hears from
// the run while gbak works silently too.
TEST_F(BackupRestoreTest, ProgressFollowsEachStageTableByTable) {
    std::vector<Progress> seen;
    BackupRequest request;
    request.database = database;
    request.outDir = outDir;
    request.credentials = testCredentials();
    const BackupResult result = backupDatabase(request, [&](const Progress& p) { seen.push_back(p); });
    ASSERT_TRUE(result.ok()) << result.error.toStdString();
    // Consecutive reports of one stage collapse into one entry: stages A, A, B, B give A, B; a
    // stage that came back after another would appear twice and fail the comparison.
    QStringList stages;
    for (const Progress& p : seen)
        if (stages.isEmpty() || stages.last() != p.stage)
            stages << p.stage;
    EXPECT_EQ(stages, (QStringList{QStringLiteral("Копирование"), QStringLiteral("Проверка копии")}));
    for (const QString& stage : stages) {
        // Starting at -1 lets a first report of 0 percent pass; within a stage the percent never
        // falls and its last report is 100.
        int last = -1;
        Progress final;
        for (const Progress& p : seen)
            if (p.stage == stage) {
                EXPECT_GE(p.percent(), last) << stage.toStdString();
                last = p.percent();
                final = p;
            }
        EXPECT_EQ(final.percent(), 100) << stage.toStdString();
        // The list names every table (and the views beside them).
        EXPECT_GE(final.tables, result.check.tables) << stage.toStdString();
    }
    // More reports than twice the table count means each stage reported at least once per table.
    EXPECT_GT(seen.size(), size_t(2 * result.check.tables)) << "at least a line per table and stage";
}

// A backup that fails leaves nothing in the backup folder: not of a missing database, nor of one
// that this process holds open (the embedded engine gives a file to one process at a time).
TEST_F(BackupRestoreTest, FailedBackupLeavesNoFile) {
    {
        const BackupResult result = backUp(home.file(QStringLiteral("database/none.fdb")));
        EXPECT_FALSE(result.ok());
        EXPECT_FALSE(result.error.isEmpty());
        EXPECT_TRUE(result.file.isEmpty());
        EXPECT_TRUE(entries(outDir).isEmpty()) << entries(outDir).join(u' ').toStdString();
    }
    {
        // This attachment keeps the database open in the test process until the block ends, so the
        // backup cannot get the file.
        fb::Attachment held = fb::Attachment::open(database, testCredentials());
        const BackupResult result = backUp(database);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QStringLiteral("копия не создана"))) << result.error.toStdString();
        EXPECT_TRUE(entries(outDir).isEmpty()) << entries(outDir).join(u' ').toStdString();
    }
}

TEST_F(BackupRestoreTest, CorruptedBackupIsRefusedAndLeavesNothing) {
    const BackupResult backup = backUp(database);
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    QFile goodFile(backup.file);
    ASSERT_TRUE(goodFile.open(QIODevice::ReadOnly));
    const QByteArray good = goodFile.readAll();
    for (const Damage& damage : kDamages) {
        SCOPED_TRACE(damage.name);
        const QString bad = home.file(QStringLiteral("bad/copy.fbk"));
        QDir().mkpath(QFileInfo(bad).absolutePath());
        QFile file(bad);
        // Truncate matters because every damage is written to the same file: without it the empty
        // damage would leave the noise before it in place.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(damage.apply(good));
        file.close();
        // The target folder is never created here; a refused restore must leave it empty.
        const QString targetDir = home.file(QStringLiteral("target"));
        const RestoreResult result = restore(bad, targetDir + QStringLiteral("/new.fdb"));
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QStringLiteral("не восстанавливается")))
            << result.error.toStdString();
        EXPECT_TRUE(entries(targetDir).isEmpty()) << entries(targetDir).join(u' ').toStdString();
    }
}

TEST_F(BackupRestoreTest, RestoreRefusesAnExistingTargetAndAServerPath) {
    const BackupResult backup = backUp(database);
    ASSERT_TRUE(backup.ok()) << backup.error.toStdString();
    // The working database itself, and any other file.
    for (const QString& existing : {database, home.file(QStringLiteral("other.fdb"))}) {
        // The working database already exists, so only the other file is written, with content the
        // refused restore must not touch.
        if (!QFileInfo::exists(existing)) {
            QFile file(existing);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        QFile before(existing);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray content = before.readAll();
        before.close();
        const RestoreResult result = restore(backup.file, existing);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.error.contains(QStringLiteral("уже существует"))) << result.error.toStdString();
        QFile after(existing);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), content) << existing.toStdString();
    }
    // The host before the colon makes this a server path, which restore refuses; nothing may
    // appear at the local path after the colon.
    const RestoreResult server =
        restore(backup.file, QStringLiteral("localhost:") + home.file(QStringLiteral("x.fdb")));
    EXPECT_FALSE(server.ok());
    EXPECT_TRUE(server.error.contains(QStringLiteral("на самом сервере"))) << server.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("x.fdb"))));
}

// The name is the database file's stem without extension, after any host and port, followed by the
// date and time; the last case shows a path with no extension keeps its whole name.
TEST(BackupNames, StemDateAndTime) {
    const QDateTime at(QDate(2026, 1, 2), QTime(3, 4, 5));
    struct Case {
        const char* database;
        const char* name;
    } cases[] = {
        {"/data/database/dalver.fdb", "dalver_2026-01-02_03-04-05.fbk"},
        {"localhost:/data/kladr.fdb", "kladr_2026-01-02_03-04-05.fbk"},
        {"srv/3051:c:\\database\\dalver.gdb", "dalver_2026-01-02_03-04-05.fbk"},
        {"/data/base", "base_2026-01-02_03-04-05.fbk"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(backupFileName(QString::fromUtf8(c.database), at), QString::fromUtf8(c.name)) << c.database;
    EXPECT_TRUE(isServerPath(QStringLiteral("srv:/a.fdb")));
    EXPECT_FALSE(isServerPath(QStringLiteral("/a.fdb")));
}
