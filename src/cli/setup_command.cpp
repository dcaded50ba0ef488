#include "cli/setup_command.h"

#include "cli/cli_args.h"
#include "cli/demo_command.h"
#include "cli/desktop_entry.h"
#include "cli/server_setup.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "core/settings_defaults.h"
#include "data/fb/db_error.h"
#include "data/schema.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <functional>

namespace {

bool createOne(const QString& kind, const QString& path, QTextStream& out, QTextStream& err,
               const std::function<void(const QString&, const fb::Credentials&)>& create) {
    try {
        QDir().mkpath(QFileInfo(path).absolutePath());
        create(path, dbCredentials());
        out << "created " << kind << " database " << path << "\n";
        return true;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: cannot create " << kind << " database " << path << ": " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: cannot create " << kind << " database: " << e.what() << "\n";
    }
    return false;
}

} // namespace

int createDbCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    QString mainPath = args.text(QStringLiteral("--main"));
    QString kladrPath = args.text(QStringLiteral("--kladr"));
    if (!args.has(QStringLiteral("--main")) && !args.has(QStringLiteral("--kladr"))) {
        mainPath = configuredMainPath();
        kladrPath = configuredKladrPath();
    }
    bool ok = true;
    if (!mainPath.isEmpty())
        ok = createOne(QStringLiteral("main"), mainPath, out, err, schema::createMainDatabase) && ok;
    if (!kladrPath.isEmpty())
        ok = createOne(QStringLiteral("classifier"), kladrPath, out, err, schema::createKladrDatabase) && ok;
    return ok ? 0 : 1;
}

namespace {

// The templates the build packed, copied into the forms folder; templates the office edited stay.
bool installForms(QTextStream& out, QTextStream& err) {
    const QString formsDir = configuredFormsDir();
    const QString shipped = shippedTemplatesDir();
    if (shipped.isEmpty()) {
        err << "veltron-cli: setup: the program's spreadsheet templates were not found (looked in forms/ beside "
               "and above the program's folder); forms cannot be printed until they are in "
            << formsDir << "\n";
        return false;
    }
    const TemplateInstall result = installTemplates(shipped, formsDir);
    for (const QString& name : result.added)
        out << "installed template " << formsDir << name << "\n";
    for (const QString& name : result.updated)
        out << "updated template " << formsDir << name << "\n";
    for (const QString& name : result.kept)
        out << "kept the office's own version of template " << formsDir << name << "\n";
    for (const QString& problem : result.failed)
        err << "veltron-cli: setup: cannot install template " << problem << "\n";
    return result.failed.isEmpty();
}

// The menu entry points at the program beside this tool; a tool run from elsewhere (tests, a
// copied binary) has no program to point at and leaves the menu alone. The entry is the user's
// own installation's: a setup of another home (VELTRON_HOME set: a trial installation, every test
// run) writes it only when asked with --desktop-entry, so that the menu never points at a home
// that later disappears.
bool installMenuEntry(bool asked, QTextStream& out, QTextStream& err) {
    const QString otherHome = qEnvironmentVariable("VELTRON_HOME");
    if (!otherHome.isEmpty() && !asked) {
        out << "the settings are those of VELTRON_HOME=" << otherHome
            << ": the desktop menu entry is left as it is (--desktop-entry writes it for this home)\n";
        return true;
    }
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/veltron");
    if (!QFileInfo(program).isExecutable()) {
        out << "no program beside veltron-cli (" << program << "): the desktop menu entry is left as it is\n";
        return true;
    }
    const DesktopEntryResult entry = installDesktopEntry(program);
    if (!entry.error.isEmpty()) {
        err << "veltron-cli: setup: " << entry.error << "\n";
        return false;
    }
    out << "desktop menu entry " << entry.entryPath << "\n";
    return true;
}

// What every workstation gets, whichever databases it uses.
bool installProgramFiles(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const bool forms = installForms(out, err);
    const bool menu = installMenuEntry(args.has(QStringLiteral("--desktop-entry")), out, err);
    return forms && menu;
}

} // namespace

int setupCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    if (args.has(QStringLiteral("--server")))
        return serverSetup(args, out, err) == 0 && installProgramFiles(args, out, err) ? 0 : 1;
    const int demoEmployees =
        args.number(QStringLiteral("--demo"), 1, 100000, 0, QStringLiteral("--demo takes a number of employees"));
    Registry registry;
    if (!registry.keyExists(reg::Common)) {
        try {
            writeRegistryDefaults(registry);
            out << "wrote default settings to " << registry.file() << "\n";
        } catch (const std::exception& e) {
            err << "veltron-cli: " << e.what() << "\n";
            return 1;
        }
    }
    const QString mainPath = configuredMainPath();
    const QString kladrPath = configuredKladrPath();
    // A workstation of a server (set up with --server) has its databases there: they are made
    // once through the server with create-db, never again by each workstation's start.
    if (parseServerAddress(mainPath)) {
        out << "this workstation works through the server (" << mainPath << "): no local databases\n";
        return installProgramFiles(args, out, err) ? 0 : 1;
    }
    bool ok = true;
    bool createdMain = false;
    if (!QFileInfo::exists(mainPath))
        createdMain = ok = createOne(QStringLiteral("main"), mainPath, out, err, schema::createMainDatabase);
    if (!QFileInfo::exists(kladrPath))
        ok = createOne(QStringLiteral("classifier"), kladrPath, out, err, schema::createKladrDatabase) && ok;
    ok = installProgramFiles(args, out, err) && ok;
    // Only a database this run created gets the demo: an office's data is never mixed with it.
    if (createdMain && demoEmployees > 0) {
        DemoOptions demo;
        demo.mainPath = mainPath;
        demo.employees = demoEmployees;
        ok = runDemo(demo, out, err) == 0 && ok;
    }
    return ok ? 0 : 1;
}
