// The bank's register onto a full disk, through the batch command: the register's name and "на
// диске нет места", exit 1, the error log holding it, and the payments' marks and the file counter
// as they were. Before, the clerk read the temporary's name and "Failure writing DBF record 0."
// went to standard error, with nothing in the log.

#include "exports/full_disk.h"
#include "payroll/bank_fixture.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/test_env.h"

#include "core/logs.h"
#include "exports/folder_lock.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(BankRegisterFullDisk, TheRegisterNamesItselfAndTheFullDiskAndChangesNothing) {
    fulldisk::SmallDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "no small file system can be mounted here: " << disk.whyNot().toStdString();
    TestDb db;
    bankfix::fill(db.dm());
    const QString out = QDir(disk.path()).filePath(QStringLiteral("1"));
    ASSERT_TRUE(QDir().mkpath(out));
    // The folder is held before the disk fills (its lock file takes a block); the batch command,
    // run in this process, shares the hold.
    const exports::FolderLock held(out);
    ASSERT_TRUE(disk.fill());

    fulldisk::StderrCapture stderrText;
    const CliRun run = runCliWith({QStringLiteral("export-bank"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--document"), bankfix::description(), QStringLiteral("--order"),
                                   QStringLiteral("17"), QStringLiteral("--date"), QStringLiteral("06.04.2012"),
                                   QStringLiteral("--out"), out, QStringLiteral("--main"), db.path()});
    const QString printed = stderrText.text();
    EXPECT_EQ(run.code, 1);
    const QString said = QStringLiteral("Не удалось записать файл ") + QDir(out).filePath(QStringLiteral("b734127007.dbf")) +
                         QStringLiteral(": на диске нет места");
    EXPECT_TRUE(run.err.contains(said)) << run.err.toStdString();
    EXPECT_FALSE(run.err.contains(u'~')) << run.err.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("Failure writing"))) << printed.toStdString();
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(said));

    EXPECT_EQ(dbfread::filesIn(out), QStringList{QStringLiteral(".veltron.lock")});
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=1")).toInt(), 6);
    EXPECT_EQ(db.dm()
                  .Temp.scalar(QStringLiteral("select count(*) from sberbank where plat_nom is not null or otvod is not null"))
                  .toInt(),
              0);
}

} // namespace
