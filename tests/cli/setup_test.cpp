// The setup verbs: what they refuse on the command line, and the desktop menu entry they write.
#include "cli/desktop_entry.h"
#include "cli_process.h"
#include "core/db_settings.h"
#include "payroll/bank/bank_settings.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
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

// Setup installs every template the program reads, the accounting exchange header among the
// spreadsheet forms, into the one forms folder the lookups use. Before: the header was not
// installed, and was looked for under "Database/" while the forms went to "database/", so the first
// accounting export stopped with "Отсутствует шаблон! Выход..".
TEST(Setup, InstallsEveryTemplateWhereTheLookupsFindIt) {
    TempHome home;
    const CliRun setup = runCliWith({QStringLiteral("setup")});
    ASSERT_EQ(setup.code, 0) << setup.err.toStdString();

    // Every file the build ships is in the forms folder, at the path findTemplate gives.
    const QDir shipped(shippedTemplatesDir());
    int templates = 0;
    QDirIterator it(shipped.path(), kShippedTemplatePatterns, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = shipped.relativeFilePath(it.next());
        ++templates;
        EXPECT_TRUE(QFileInfo::exists(QDir(configuredFormsDir()).filePath(relative))) << relative.toStdString();
    }
    EXPECT_GT(templates, 20);
    const QString header = bank::exchangeTemplate();
    EXPECT_EQ(header, QDir(configuredFormsDir()).filePath(kTemplatesFolder + QStringLiteral("/XML/сшо шапка.xml")));
    ASSERT_TRUE(QFileInfo::exists(header));

    const QString out = home.file(QStringLiteral("out"));
    const CliRun exported = runCliWith({QStringLiteral("export-accounting"), QStringLiteral("--employer"),
                                        QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2012"),
                                        QStringLiteral("--month"), QStringLiteral("3"), QStringLiteral("--out"), out});
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    QFile filled(QDir(out).filePath(QStringLiteral("шапка.xml")));
    ASSERT_TRUE(filled.open(QIODevice::ReadOnly)) << exported.out.toStdString();
    const QString text = QString::fromUtf8(filled.readAll());
    EXPECT_FALSE(text.contains(u'%')) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2012-03-01T00:00:00"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("2012-03-31T00:00:00"))) << text.toStdString();
}

// The menu entry is the user's own installation's. Before: every setup of another home (a test
// run, a trial installation) rewrote ~/.local/share/applications/veltron.desktop to point at that
// home, which later disappears.
TEST(DesktopEntry, SetupOfAnotherHomeWritesTheMenuEntryOnlyWhenAsked) {
    TempHome home; // VELTRON_HOME points at a home of its own
    const QString share = home.file(QStringLiteral("share"));
    const QString user = home.file(QStringLiteral("user"));
    const QString entry = share + QStringLiteral("/applications/veltron.desktop");
    const std::vector<std::pair<QString, QString>> env{{QStringLiteral("XDG_DATA_HOME"), share},
                                                       {QStringLiteral("HOME"), user}};

    const ProcessRun plain = runCliProcess({QStringLiteral("setup")}, env);
    ASSERT_EQ(plain.code, 0) << plain.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(entry));
    EXPECT_FALSE(QFileInfo::exists(user + QStringLiteral("/.local/share/applications/veltron.desktop")));
    EXPECT_TRUE(plain.out.contains(QStringLiteral("--desktop-entry"))) << plain.out.toStdString();

    const ProcessRun asked = runCliProcess({QStringLiteral("setup"), QStringLiteral("--desktop-entry")}, env);
    ASSERT_EQ(asked.code, 0) << asked.err.toStdString();
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << asked.out.toStdString();
    const QString exec = entryValue(QString::fromUtf8(file.readAll()), QStringLiteral("Exec"));
    EXPECT_TRUE(exec.contains(QStringLiteral("VELTRON_HOME=") + home.path())) << exec.toStdString();
}

// The user's own installation (no VELTRON_HOME, as scripts/run starts it): setup writes the entry
// where XDG_DATA_HOME says, unasked.
TEST(DesktopEntry, SetupOfTheUsersOwnInstallationWritesTheMenuEntry) {
    TempHome scratch;
    const QString share = scratch.file(QStringLiteral("share"));
    const std::vector<std::pair<QString, QString>> env{
        {QStringLiteral("VELTRON_HOME"), QString()},
        {QStringLiteral("XDG_DATA_HOME"), share},
        {QStringLiteral("XDG_CONFIG_HOME"), scratch.file(QStringLiteral("config"))},
        {QStringLiteral("HOME"), scratch.file(QStringLiteral("user"))}};
    const ProcessRun run = runCliProcess({QStringLiteral("setup")}, env);
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QFile file(share + QStringLiteral("/applications/veltron.desktop"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << run.out.toStdString();
    const QString exec = entryValue(QString::fromUtf8(file.readAll()), QStringLiteral("Exec"));
    EXPECT_FALSE(exec.contains(QStringLiteral("VELTRON_HOME"))) << exec.toStdString();
    EXPECT_TRUE(QFileInfo::exists(share + QStringLiteral("/veltron/database/dalver.fdb")));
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
