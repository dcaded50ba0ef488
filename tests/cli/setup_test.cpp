// The setup verbs: what they refuse on the command line, and the desktop menu entry they write.
#include "cli/desktop_entry.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QImage>

#include <gtest/gtest.h>

namespace {

// An empty path would be read as "not given" and a second one would silently win: both are
// mistakes of the command line, and nothing is created.
TEST(CreateDb, EmptyOrRepeatedPathsAreUsageErrors) {
    TempHome home;
    const QString a = home.file(QStringLiteral("a.fdb")), b = home.file(QStringLiteral("b.fdb"));
    const QStringList cases[] = {
        {QStringLiteral("--main"), QString()},
        {QStringLiteral("--kladr"), QString()},
        {QStringLiteral("--main"), QStringLiteral("  ")},
        {QStringLiteral("--main"), a, QStringLiteral("--main"), b},
        {QStringLiteral("--kladr"), a, QStringLiteral("--kladr"), b},
        {QStringLiteral("--main"), a, QStringLiteral("--kladr")},
    };
    for (const QStringList& options : cases) {
        SCOPED_TRACE(options.join(u' ').toStdString());
        const CliRun run = runCliWith(QStringList{QStringLiteral("create-db")} + options);
        EXPECT_EQ(run.code, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Usage:"))) << run.err.toStdString();
    }
    EXPECT_EQ(QDir(home.path()).entryList({QStringLiteral("*.fdb")}), QStringList());
}

QString entryValue(const QString& text, const QString& key) {
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return {};
}

TEST(DesktopEntry, NamesTheProgramInRussianWithItsIconAndSettings) {
    TempHome home;
    const QByteArray previous = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", home.file(QStringLiteral("share")).toUtf8());
    const QString program = home.file(QStringLiteral("my build/veltron"));

    const DesktopEntryResult result = installDesktopEntry(program);
    qputenv("XDG_DATA_HOME", previous);

    ASSERT_TRUE(result.error.isEmpty()) << result.error.toStdString();
    EXPECT_EQ(result.entryPath, home.file(QStringLiteral("share/applications/veltron.desktop")));
    QFile file(result.entryPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(text.startsWith(QStringLiteral("[Desktop Entry]\n")));
    EXPECT_EQ(entryValue(text, QStringLiteral("Type")), QStringLiteral("Application"));
    EXPECT_EQ(entryValue(text, QStringLiteral("Name")), QStringLiteral("Велтрон"));
    EXPECT_FALSE(entryValue(text, QStringLiteral("Comment")).isEmpty());
    // The program keeps this installation's settings folder when the menu starts it.
    EXPECT_EQ(entryValue(text, QStringLiteral("Exec")),
              QStringLiteral("env \"VELTRON_HOME=%1\" \"%2\"").arg(home.path(), program));

    const QString icon = entryValue(text, QStringLiteral("Icon"));
    EXPECT_EQ(icon, result.iconPath);
    const QImage image(icon);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(128, 128));
    EXPECT_EQ(qAlpha(image.pixel(64, 64)), 255);
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
}

// Characters the Exec line reserves are escaped, so an odd folder name cannot change the command.
TEST(DesktopEntry, ExecQuotesReservedCharacters) {
    const struct {
        QString path;
        QString exec;
    } cases[] = {
        {QStringLiteral("/opt/veltron"), QStringLiteral("\"/opt/veltron\"")},
        {QStringLiteral("/a b/$HOME/x"), QStringLiteral("\"/a b/\\\\$HOME/x\"")},
        {QStringLiteral("/q\"`/x"), QStringLiteral("\"/q\\\\\"\\\\`/x\"")},
        {QStringLiteral("/back\\slash"), QStringLiteral("\"/back\\\\\\\\slash\"")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(entryValue(desktopEntryText(c.path, QStringLiteral("/i.png"), QString()), QStringLiteral("Exec")),
                  c.exec);
    }
}

} // namespace
