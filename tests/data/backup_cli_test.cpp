// veltron-cli backup and restore: the menu's code behind the batch verbs, and their exit status
// (0 done, 1 refused or failed with the reason printed, 2 wrong command line).
#include "backup_support.h"
#include "core/registry.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using backup_test::entries;

// The refusal cases below reuse the backup file and the restored target made in the first half, so
// the successful backup and restore must run first: the first case fails only because the earlier
// restore already made its target.
TEST(BackupCli, BackupThenRestoreAndTheirRefusals) {
    TempHome home;
    Registry registry;
    writeRegistryDefaults(registry);
    // The demo copy goes where the PathBase setting points, so a backup given no --main finds it
    // there.
    const QString database = registry.readString(reg::Common, QStringLiteral("PathBase"));
    copyDemoDatabase(database);

    // Without --out the backup goes to BackUpDir of the settings.
    const CliRun backup = runCliWith({QStringLiteral("backup")});
    ASSERT_EQ(backup.code, 0) << backup.err.toStdString();
    // The first line of standard output is read as the backup's path; the byte count is checked in
    // the same output below.
    const QString file = backup.out.section(u'\n', 0, 0);
    EXPECT_EQ(QFileInfo(file).absolutePath(),
              QDir(registry.readString(reg::Common, QStringLiteral("BackUpDir"))).absolutePath());
    EXPECT_TRUE(QFileInfo(file).isFile()) << backup.out.toStdString();
    EXPECT_TRUE(backup.out.contains(QStringLiteral("bytes"))) << backup.out.toStdString();

    const QString target = home.file(QStringLiteral("restored.fdb"));
    const CliRun restore = runCliWith({QStringLiteral("restore"), file, QStringLiteral("--to"), target});
    ASSERT_EQ(restore.code, 0) << restore.err.toStdString();
    EXPECT_TRUE(restore.out.startsWith(target)) << restore.out.toStdString();
    {
        // Row counts are compared table by table; the block closes both readers before the
        // refusals run against the same target.
        backup_test::Reader original(database), copy(target);
        EXPECT_EQ(copy.rowCounts(), original.rowCounts());
    }

    const QString bad = home.file(QStringLiteral("bad.fbk"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // A file of one repeated byte, not a backup, so its restore must fail with "nothing
        // restored".
        f.write(QByteArray(4096, '\x13'));
    }
    // The test never creates this folder; a backup of a missing database must leave it without
    // entries, checked at the end.
    const QString outDir = home.file(QStringLiteral("out"));
    // Each case gives a command line, its exit status and a piece of its standard error; 1 covers
    // refusals after parsing (existing target, bad or missing backup, missing database), 2 wrong
    // command lines: no --to, no FILE, two files, --main with --kladr, a stray argument.
    struct Case {
        QStringList args;
        int code;
        const char* says;
    } cases[] = {
        {{QStringLiteral("restore"), file, QStringLiteral("--to"), target}, 1, "уже существует"},
        {{QStringLiteral("restore"), bad, QStringLiteral("--to"), home.file(QStringLiteral("x.fdb"))},
         1,
         "nothing restored"},
        {{QStringLiteral("restore"), home.file(QStringLiteral("none.fbk")), QStringLiteral("--to"),
          home.file(QStringLiteral("y.fdb"))},
         1,
         "nothing restored"},
        {{QStringLiteral("backup"), QStringLiteral("--main"), home.file(QStringLiteral("none.fdb")),
          QStringLiteral("--out"), outDir},
         1,
         "does not exist"},
        {{QStringLiteral("restore"), file}, 2, "--to"},
        {{QStringLiteral("restore"), QStringLiteral("--to"), target}, 2, "FILE"},
        {{QStringLiteral("restore"), file, bad, QStringLiteral("--to"), target}, 2, "FILE"},
        {{QStringLiteral("backup"), QStringLiteral("--main"), database, QStringLiteral("--kladr"), database},
         2,
         "not both"},
        {{QStringLiteral("backup"), QStringLiteral("extra")}, 2, "unexpected"},
    };
    for (const Case& c : cases) {
        const CliRun run = runCliWith(c.args);
        EXPECT_EQ(run.code, c.code) << c.args.join(u' ').toStdString() << "\n" << run.err.toStdString();
        EXPECT_TRUE(run.err.contains(QString::fromUtf8(c.says))) << run.err.toStdString();
    }
    // The restore of the bad backup into x.fdb failed, and a failed restore must leave no target
    // file.
    EXPECT_FALSE(QFileInfo::exists(home.file(QStringLiteral("x.fdb"))));
    EXPECT_TRUE(entries(outDir).isEmpty());
}
