// From the templates kept in forms/ to an installation: the build packs them, set-up copies them
// into the forms folder without overwriting what the office edited, a report finds them under
// either spelling of the templates folder, and a template it cannot use is reported with the
// users' message and logged with its path.
#include "core/logs.h"
#include "core/registry.h"
#include "cli/cli.h"
#include "reports/ods/document.h"
#include "reports/report_template.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include "ods_reader.h"
#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Missing parent folders are created first. ASSERT_TRUE returns only from this helper, so a failed
// open records a failure and the calling test carries on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

// Returns an empty array for a missing or unreadable file, so a content comparison fails instead
// of throwing.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The packed template must open in the engine and also through the independent reader. The named
// cell period is expected at column 0, row 1 (counted from zero).
TEST(ShippedTemplates, ArePackedAndOpen) {
    const QString shipped = shippedTemplatesDir();
    ASSERT_FALSE(shipped.isEmpty()) << "the build packs forms/*.fods beside the programs";
    const QString birthdays = QDir(shipped).filePath(QStringLiteral("именинники.ods"));
    ASSERT_TRUE(QFile::exists(birthdays));
    ods::Document doc = ods::Document::open(birthdays);
    const ods::Cell period = doc.cellByName(QStringLiteral("period"));
    EXPECT_EQ(period.column(), 0);
    EXPECT_EQ(period.row(), 1);
    EXPECT_EQ(doc.sheet(0).cell(0, 3).text(), QStringLiteral("Фамилия"));
    const odsread::Document file = odsread::read(birthdays);
    // ODF packaging requires mimetype to be the package's first entry.
    EXPECT_EQ(file.parts.first(), QStringLiteral("mimetype"));
    EXPECT_TRUE(file.parts.contains(QStringLiteral("META-INF/manifest.xml")));
    EXPECT_TRUE(file.parts.contains(QStringLiteral("styles.xml")));
}

TEST(FindTemplate, LooksInBothSpellingsOfTheFolder) {
    QTemporaryDir forms;
    const QString root = forms.path() + u'/';
    const QString cyrillic = root + QStringLiteral("Шаблоны/а.ods");
    const QString latin = root + QStringLiteral("Shablons/а.ods");
    struct Case {
        bool inCyrillic, inLatin;
        QString expected;
    };
    // The four cases cover every combination of where the file exists. The Шаблоны folder wins
    // when both hold it, and its path is still returned when neither does.
    const Case cases[] = {
        {true, true, cyrillic},
        {false, true, latin},
        {true, false, cyrillic},
        {false, false, cyrillic}, // named where it was expected, for the error log
    };
    for (const Case& c : cases) {
        // Both files are removed before each case, so a file written for an earlier case cannot
        // decide a later one.
        QFile::remove(cyrillic);
        QFile::remove(latin);
        if (c.inCyrillic)
            writeFile(cyrillic, "x");
        if (c.inLatin)
            writeFile(latin, "x");
        // Both sides go through cleanPath, so doubled or trailing separators do not affect the
        // comparison.
        EXPECT_EQ(QDir::cleanPath(findTemplate(root, QStringLiteral("а.ods"))), QDir::cleanPath(c.expected));
    }
}

// One forms folder wherever the database is: not the database's own folder, which differs from
// the forms folder of the settings by the case of one letter ("database/" and "Database/").
TEST(ConfiguredFormsDir, IsTheOneFormsFolderWhereverTheDatabaseIs) {
    TempHome home;
    Registry registry;
    writeRegistryDefaults(registry);
    // The database is pointed at a db/ subfolder of home, yet the forms folder must stay home's
    // Database/. It must also stay there after BaseLocal is switched off below.
    registry.write(reg::Common, QStringLiteral("PathBase"), home.file(QStringLiteral("db/main.fdb")));
    EXPECT_EQ(configuredFormsDir(), home.file(QStringLiteral("Database/")));
    registry.write(reg::Common, QStringLiteral("BaseLocal"), false);
    EXPECT_EQ(configuredFormsDir(), home.file(QStringLiteral("Database/")));
}

// shipped holds one template at its root and one under Шаблоны/. Each test starts from the two v1
// files written in SetUp.
class InstallTemplates : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(shipped.filePath(QStringLiteral("именинники.ods")), "birthdays v1");
        writeFile(shipped.filePath(QStringLiteral("Шаблоны/ведомость.ods")), "statement v1");
    }
    QString installed(const QString& relative) { return forms.filePath(relative); }

    QTemporaryDir shippedDir, formsDir;
    // These members must stay declared after the QTemporaryDir members, since they are initialised
    // from those paths in declaration order.
    QDir shipped{shippedDir.path()}, forms{formsDir.path()};
};

TEST_F(InstallTemplates, CopiesThenLeavesTheOfficesEditsAlone) {
    TemplateInstall first = installTemplates(shipped.path(), forms.path());
    // added is expected in exactly this order, the subfolder entry before the root file.
    EXPECT_EQ(first.added,
              (QStringList{QStringLiteral("Шаблоны/ведомость.ods"), QStringLiteral("именинники.ods")}));
    EXPECT_EQ(readFile(installed(QStringLiteral("именинники.ods"))), "birthdays v1");
    EXPECT_EQ(readFile(installed(QStringLiteral("Шаблоны/ведомость.ods"))), "statement v1");

    const TemplateInstall again = installTemplates(shipped.path(), forms.path());
    // A second run with nothing changed must list nothing in any of the four lists.
    EXPECT_TRUE(again.added.isEmpty() && again.updated.isEmpty() && again.kept.isEmpty() &&
                again.failed.isEmpty());

    // The office edits one template; a newer program ships both again.
    writeFile(installed(QStringLiteral("Шаблоны/ведомость.ods")), "statement with the office's logo");
    writeFile(shipped.filePath(QStringLiteral("именинники.ods")), "birthdays v2");
    writeFile(shipped.filePath(QStringLiteral("Шаблоны/ведомость.ods")), "statement v2");
    // Only the file the office left untouched is replaced, and it is listed under updated. The
    // edited one is listed under kept and keeps its content.
    const TemplateInstall update = installTemplates(shipped.path(), forms.path());
    EXPECT_EQ(update.updated, QStringList{QStringLiteral("именинники.ods")});
    EXPECT_EQ(update.kept, QStringList{QStringLiteral("Шаблоны/ведомость.ods")});
    EXPECT_EQ(readFile(installed(QStringLiteral("именинники.ods"))), "birthdays v2");
    EXPECT_EQ(readFile(installed(QStringLiteral("Шаблоны/ведомость.ods"))),
              "statement with the office's logo");

    // A template that was there before any installation counts as the office's own.
    writeFile(shipped.filePath(QStringLiteral("Шаблоны/новый.ods")), "new v1");
    writeFile(installed(QStringLiteral("Шаблоны/новый.ods")), "made by hand");
    // kept lists the earlier edited template again, together with the hand-made one that already
    // stood where the new template would go.
    EXPECT_EQ(installTemplates(shipped.path(), forms.path()).kept,
              (QStringList{QStringLiteral("Шаблоны/ведомость.ods"), QStringLiteral("Шаблоны/новый.ods")}));
    EXPECT_EQ(readFile(installed(QStringLiteral("Шаблоны/новый.ods"))), "made by hand");
}

TEST_F(InstallTemplates, ReportsWhatCannotBeCopied) {
    // A file stands where the templates folder should be.
    writeFile(forms.filePath(kTemplatesFolder), "not a folder");
    const TemplateInstall result = installTemplates(shipped.path(), forms.path());
    EXPECT_EQ(result.added, QStringList{QStringLiteral("именинники.ods")});
    ASSERT_FALSE(result.failed.isEmpty());
    EXPECT_TRUE(result.failed.first().startsWith(QStringLiteral("Шаблоны/ведомость.ods")))
        << result.failed.first().toStdString();
}

TEST(SetupCommand, PutsTheTemplatesIntoTheFormsFolder) {
    TempHome home;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Runs the real setup command in the test's process and prints its error output if it fails.
    ASSERT_EQ(runCli({QStringLiteral("setup")}, out, err), 0) << errText.toStdString();
    const QString formsDir = configuredFormsDir();
    // The folder is expected to end with a separator, because file names are appended to it
    // directly.
    EXPECT_EQ(formsDir, home.file(QStringLiteral("Database/")));
    const QString birthdays = formsDir + QStringLiteral("именинники.ods");
    EXPECT_TRUE(QFile::exists(birthdays));
    EXPECT_TRUE(QFileInfo(formsDir + kTemplatesFolder).isDir());
    ods::Document::open(birthdays); // a usable template, not only a file

    // Appending a NUL byte changes the installed file, standing in for an office edit that a
    // second setup must keep.
    writeFile(birthdays, readFile(birthdays) + QByteArray(1, '\0'));
    const QByteArray edited = readFile(birthdays);
    // The first run's output is flushed before clearing, so that none of it lands in outText
    // afterwards.
    out.flush();
    outText.clear();
    ASSERT_EQ(runCli({QStringLiteral("setup")}, out, err), 0) << errText.toStdString();
    out.flush();
    EXPECT_EQ(readFile(birthdays), edited);
    EXPECT_TRUE(outText.contains(QStringLiteral("kept the office's own version"))) << outText.toStdString();
}

// Before: "Ошибка подключения к OpenOffice. Неудача." for both, which names neither file nor cause.
TEST(OpenReportTemplate, AnUnusableTemplateIsNamedWithWhereItWasLookedForAndLogged) {
    TempHome home;
    ScriptedDialogs dialogs;
    // The previous dialogs are put back before any assertion, so a failing ASSERT cannot leave
    // ScriptedDialogs installed.
    Dialogs* previous = Dialogs::install(&dialogs);
    const QString missing = home.file(QStringLiteral("Шаблоны/нет такого.ods"));
    const QString broken = home.file(QStringLiteral("Шаблоны/битый.ods"));
    // A file that exists but is not a usable template.
    writeFile(broken, "PK\x03\x04 broken");

    EXPECT_FALSE(openReportTemplate(missing).has_value());
    EXPECT_FALSE(openReportTemplate(broken).has_value());
    Dialogs::install(previous);

    ASSERT_EQ(dialogs.messages.size(), 2);
    // For the missing file, the message names the file and both spellings of the folder under
    // home. For the broken one, the message begins with its full path.
    EXPECT_EQ(dialogs.messages[0], QStringLiteral("Нет шаблона \"нет такого.ods\" (искали в %1 и %2).")
                                       .arg(home.file(QStringLiteral("Шаблоны")), home.file(QStringLiteral("Shablons"))));
    EXPECT_TRUE(dialogs.messages[1].startsWith(QStringLiteral("Шаблон %1 не открывается: ").arg(broken)))
        << dialogs.messages[1].toStdString();
    // The error log must contain both full paths.
    const QString log = QString::fromUtf8(readFile(errorLogPath()));
    EXPECT_TRUE(log.contains(missing)) << log.toStdString();
    EXPECT_TRUE(log.contains(broken)) << log.toStdString();
}

} // namespace
