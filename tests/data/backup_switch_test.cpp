// Putting a restored database in place of the working one: names beside it, the working file kept
// under a dated name, the setting pointed at the new file, and nothing changed when that fails.
#include "core/registry.h"
#include "data/backup/restore_switch.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace backup;

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(content);
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

TEST(RestoreSwitch, NamesBesideTheWorkingFileThatDoNotGrow) {
    const QDateTime at(QDate(2026, 12, 13), QTime(6, 10, 0));
    const SwitchPlan first = planSwitch(DatabaseKind::Main, QStringLiteral("/data/dalver.fdb"), at);
    EXPECT_EQ(first.working, QStringLiteral("/data/dalver.fdb"));
    EXPECT_EQ(first.restored, QStringLiteral("/data/dalver_restored_2026-12-13_06-10-00.fdb"));
    EXPECT_EQ(first.keptAs, QStringLiteral("/data/dalver_replaced_2026-12-13_06-10-00.fdb"));
    // The next restore starts from the restored file: its name goes back to the stem.
    const SwitchPlan second = planSwitch(DatabaseKind::Main, first.restored, at.addDays(1));
    EXPECT_EQ(second.restored, QStringLiteral("/data/dalver_restored_2026-12-14_06-10-00.fdb"));
    EXPECT_EQ(second.keptAs,
              QStringLiteral("/data/dalver_restored_2026-12-13_06-10-00_replaced_2026-12-14_06-10-00.fdb"));
    EXPECT_EQ(settingOf(DatabaseKind::Main), QStringLiteral("PathBase"));
    EXPECT_EQ(settingOf(DatabaseKind::Classifier), QStringLiteral("KladrPath"));
}

TEST(RestoreSwitch, KeepsTheWorkingFileAndPointsTheSettingAtTheRestoredOne) {
    TempHome home;
    Registry registry;
    const QString working = home.file(QStringLiteral("database/kladr.fdb"));
    registry.write(reg::Common, QStringLiteral("KladrPath"), working);
    const SwitchPlan plan =
        planSwitch(DatabaseKind::Classifier, working, QDateTime(QDate(2026, 12, 13), QTime(6, 0)));
    writeFile(working, "old");
    writeFile(plan.restored, "new");

    switchToRestored(registry, plan);
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("KladrPath")), plan.restored);
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_EQ(readFile(plan.keptAs), "old");
    EXPECT_EQ(readFile(plan.restored), "new");
}

// When the working file cannot be given its kept name, or there is no restored file, nothing moves
// and the setting stays.
TEST(RestoreSwitch, RefusalChangesNothing) {
    TempHome home;
    Registry registry;
    const QString working = home.file(QStringLiteral("database/dalver.fdb"));
    registry.write(reg::Common, QStringLiteral("PathBase"), working);
    const SwitchPlan plan =
        planSwitch(DatabaseKind::Main, working, QDateTime(QDate(2026, 12, 13), QTime(6, 0)));
    writeFile(working, "old");

    EXPECT_THROW(switchToRestored(registry, plan), std::runtime_error) << "no restored file";
    writeFile(plan.restored, "new");
    writeFile(plan.keptAs, "someone's file");
    EXPECT_THROW(switchToRestored(registry, plan), std::runtime_error) << "kept name taken";

    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("PathBase")), working);
    EXPECT_EQ(readFile(working), "old");
    EXPECT_EQ(readFile(plan.keptAs), "someone's file");
    EXPECT_EQ(readFile(plan.restored), "new");
}
