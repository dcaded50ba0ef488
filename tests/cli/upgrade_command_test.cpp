// `veltron-cli upgrade`: a database at an earlier version is brought to the program's, by the
// same statements a connection runs; a missing file is refused.
#include "data/TDM.h"
#include "data/upgrade.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

// Sets the stored version row to 180 so the upgrade has steps to run. The expected final version
// is read from the last entry of upgradeList, so this test needs no edit when a step is added.
TEST(UpgradeCommand, BringsADatabaseToTheCurrentVersion) {
    TestDb db;
    ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_univer set val='180' where idn=10"));
    }));
    // The test's own connection is closed before the command works on the same file.
    db.dm().Temp.close();
    const QString last = QString::number(upgradeList().back().ver);

    const CliRun run = runCliWith({QStringLiteral("upgrade"), QStringLiteral("--main"), db.path()});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("upgrade: version 180 -> %1\n").arg(last));
    // The stored value is trimmed before it is compared with the plain number string.
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString().trimmed(),
              last);
    // This checks the effect of one step: eight 2016 rows with fed_b=0 in type_strah.
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from type_strah where god='2016' and fed_b=0"))
                  .toInt(),
              8);
    db.dm().Temp.close();

    // Run again: nothing left to do.
    const CliRun again = runCliWith({QStringLiteral("upgrade"), QStringLiteral("--main"), db.path()});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    // A second run still exits 0 and prints the same version on both sides of the arrow.
    EXPECT_EQ(again.out, QStringLiteral("upgrade: version %1 -> %1\n").arg(last));
}

TEST(UpgradeCommand, MissingDatabaseAndWrongOptions) {
    TempHome home;
    const CliRun missing =
        runCliWith({QStringLiteral("upgrade"), QStringLiteral("--main"), home.file(QStringLiteral("none.fdb"))});
    // A missing file exits with 1, while usage errors (an unknown option, or --main with no value)
    // exit with 2.
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("does not exist"))) << missing.err.toStdString();
    EXPECT_EQ(runCliWith({QStringLiteral("upgrade"), QStringLiteral("--year"), QStringLiteral("2016")}).code, 2);
    EXPECT_EQ(runCliWith({QStringLiteral("upgrade"), QStringLiteral("--main")}).code, 2);
}
