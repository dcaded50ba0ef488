// One forms folder: the connection, the batch commands and every window that saves a form build
// its path through one function, the forms land in that one folder, the window names the file it
// wrote, and templates an older installation kept beside the database are still found.
#include "app/open_saved_form.h"
#include "core/forms_folder.h"
#include "core/registry.h"
#include "core/session.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

void writeFile(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

QStringList formsUnder(const QString& folder) {
    QStringList found;
    QDirIterator it(folder, {QStringLiteral("*.ods")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.contains(QStringLiteral("/Шаблоны/")))
            found << path;
    }
    return found;
}

TEST(FormsFolder, EveryPlaceThatNeedsItGetsTheSameFolder) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    const QString home = env.home().path();
    Registry registry;
    const struct {
        const char* what;
        const char* forms;      // the setting Forms; null: as written by default
        const char* formsLocal; // the setting FormsLocal; null: as written by default
        const char* shared;     // what comes out, under the home
        const char* local;
    } cases[] = {
        {"defaults", nullptr, nullptr, "Database/", "Database/"},
        // Moving Forms moves every form: FormsLocal left at its default follows it.
        {"moved", "office/forms", nullptr, "office/forms/", "office/forms/"},
        // A FormsLocal of its own takes the saved forms; the templates stay under Forms.
        {"local apart", "office/forms/", "local/", "office/forms/", "local/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.forms)
            registry.write(reg::Common, QStringLiteral("Forms"), home + u'/' + QString::fromUtf8(c.forms));
        if (c.formsLocal)
            registry.write(reg::Common, QStringLiteral("FormsLocal"), home + u'/' + QString::fromUtf8(c.formsLocal));
        ASSERT_TRUE(env.connect());
        const QString shared = home + u'/' + QString::fromUtf8(c.shared);
        EXPECT_EQ(formsFolder(), shared);
        EXPECT_EQ(formsFolder(FormsRoot::Shared), shared);
        EXPECT_EQ(formsFolder(FormsRoot::Local), home + u'/' + QString::fromUtf8(c.local));
        // The connection of the windows and the default of the batch commands.
        EXPECT_EQ(session().FormsDir, shared);
        EXPECT_EQ(configuredFormsDir(), shared);
    }
    // A server database has the same forms folder: no folder of the database is involved.
    registry.write(reg::Common, QStringLiteral("BaseLocal"), false);
    EXPECT_EQ(configuredFormsDir(), home + QStringLiteral("/office/forms/"));
    EXPECT_TRUE(legacyFormsFolder().isEmpty());
}

// A form saved by a window whose template lies in the forms folder (the birthday list) and one
// saved into the folder of saved forms (the report by article) land in the one folder, and
// the window names the file it wrote in the status bar.
TEST(FormsFolder, FormsOfEveryWindowLandInTheOneFolderAndAreNamed) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    TF_Main& window = env.window();
    ASSERT_TRUE(installTemplates(shippedTemplatesDir(), formsFolder()).failed.isEmpty());
    window.chooseMonth(3);
    const QString forms = env.home().file(QStringLiteral("Database"));
    const QString database = env.home().file(QStringLiteral("database"));
    const QStringList templates = formsUnder(forms); // the birthday list's lies in the folder itself

    QWidget* reports = window.page(QStringLiteral("Отчеты и статистика"));
    reports->findChild<QPushButton*>(QStringLiteral("Btn_Birthdays"))->click();
    const QString birthdays = forms + QStringLiteral("/Именинники_2012_3.ods");
    EXPECT_TRUE(QFileInfo::exists(birthdays)) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(window.panel(2), savedFileText(birthdays));

    env.dialogs().confirmAnswers = {true};
    window.menuAction(QStringLiteral("Выработка по артикулам за месяц"))->trigger();
    QStringList saved = formsUnder(forms);
    for (const QString& t : templates)
        saved.removeAll(t);
    ASSERT_EQ(saved.size(), 2) << saved.join(u'|').toStdString() << env.dialogs().messages.join(u'|').toStdString();
    const QString articles = saved.filter(QStringLiteral("Отчет по артикулам")).value(0);
    ASSERT_FALSE(articles.isEmpty()) << saved.join(u'|').toStdString();
    EXPECT_EQ(window.panel(2), savedFileText(articles));
    EXPECT_TRUE(env.dialogs().messages.last().endsWith(articles)) << env.dialogs().messages.last().toStdString();
    // Nothing beside the database files.
    EXPECT_TRUE(formsUnder(database).isEmpty()) << formsUnder(database).join(u'|').toStdString();
}

TEST(FormsFolder, TemplatesBesideALocalDatabaseOfAnOlderInstallationAreStillFound) {
    TempHome home;
    Registry registry;
    writeRegistryDefaults(registry);
    const QString legacy = home.file(QStringLiteral("database/Шаблоны/свой.ods"));
    const QString current = home.file(QStringLiteral("Database/Шаблоны/свой.ods"));
    EXPECT_EQ(legacyFormsFolder(), home.file(QStringLiteral("database/")));
    // Not found anywhere: the name where it is expected now.
    EXPECT_EQ(findTemplate(formsFolder(), QStringLiteral("свой.ods")), current);
    writeFile(legacy, "the office's own");
    EXPECT_EQ(findTemplate(formsFolder(), QStringLiteral("свой.ods")), legacy);
    // Another folder asked for by name is that folder alone.
    EXPECT_EQ(findTemplate(home.file(QStringLiteral("other/")), QStringLiteral("свой.ods")),
              home.file(QStringLiteral("other/Шаблоны/свой.ods")));
    writeFile(current, "installed");
    EXPECT_EQ(findTemplate(formsFolder(), QStringLiteral("свой.ods")), current);
}

// The pension-fund button names the folder its tables are written to.
TEST(FormsFolder, TheExportButtonNamesTheRealExportFolder) {
    MainWindowEnv env(MainWindowEnv::Data::Demo, 1);
    ASSERT_TRUE(env.connect());
    auto* button = env.window().page(QStringLiteral("Отчет в ПФР"))->findChild<QPushButton*>(QStringLiteral("ExportPFR"));
    ASSERT_NE(button, nullptr);
    const QString exports = Registry().readString(reg::Common, QStringLiteral("ExportDBF"));
    EXPECT_EQ(button->text(), QStringLiteral("Экспорт -> ") + QDir::toNativeSeparators(QDir(exports).filePath(QStringLiteral("*.dbf"))));
    EXPECT_FALSE(button->text().contains(QStringLiteral(":\\1\\")));
}

} // namespace
