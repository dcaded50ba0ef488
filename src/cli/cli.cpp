#include "cli/cli.h"

#include "app/registry.h"
#include "app/settings_defaults.h"
#include "app/db_settings.h"
#include "cli/birthdays_command.h"
#include "cli/demo_command.h"
#include "cli/pdf_command.h"
#include "data/fb/db_error.h"
#include "data/schema.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include <QDir>
#include <QFileInfo>

#include <functional>
#include <map>

namespace {

const char* const kUsage =
    "Usage: veltron-cli COMMAND [OPTIONS]\n"
    "Commands:\n"
    "  setup                                  write the default settings, create the databases at\n"
    "                                         their configured paths when they are missing, and put\n"
    "                                         the spreadsheet templates into the forms folder\n"
    "  create-db [--main PATH] [--kladr PATH] create new databases (both at the configured paths\n"
    "                                         when no path is given); never overwrites a file\n"
    "  demo [--main PATH] --employees N [--year Y] [--seed S]\n"
    "                                         fill a created database with a synthetic enterprise\n"
    "  birthdays --year Y --month M --employer N [--main PATH] [--forms DIR]\n"
    "                                         save the birthday list of a month (Именинники_Y_M.ods\n"
    "                                         in the forms folder)\n"
    "  to-pdf FILE.ods...                     convert saved forms to PDF beside them (needs LibreOffice)\n"
    "  --help, --version\n";

// Options of the form --name VALUE; anything else is an error.
bool parseOptions(const QStringList& args, const QStringList& allowed, std::map<QString, QString>& values,
                  QString& problem) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& name = args.at(i);
        if (!allowed.contains(name)) {
            problem = QStringLiteral("unknown option: %1").arg(name);
            return false;
        }
        if (i + 1 >= args.size()) {
            problem = QStringLiteral("option %1 needs a value").arg(name);
            return false;
        }
        values[name] = args.at(++i);
    }
    return true;
}

int usage(QTextStream& err, const QString& problem) {
    if (!problem.isEmpty())
        err << "veltron-cli: " << problem << "\n";
    err << kUsage;
    err.flush();
    return 2;
}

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

int createDb(const QStringList& args, QTextStream& out, QTextStream& err) {
    std::map<QString, QString> options;
    QString problem;
    if (!parseOptions(args, {QStringLiteral("--main"), QStringLiteral("--kladr")}, options, problem))
        return usage(err, problem);
    QString mainPath = options.count(QStringLiteral("--main")) ? options[QStringLiteral("--main")] : QString();
    QString kladrPath = options.count(QStringLiteral("--kladr")) ? options[QStringLiteral("--kladr")] : QString();
    if (options.empty()) {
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

int setup(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (!args.isEmpty())
        return usage(err, QStringLiteral("setup takes no options"));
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
    bool ok = true;
    const QString mainPath = configuredMainPath();
    const QString kladrPath = configuredKladrPath();
    if (!QFileInfo::exists(mainPath))
        ok = createOne(QStringLiteral("main"), mainPath, out, err, schema::createMainDatabase) && ok;
    if (!QFileInfo::exists(kladrPath))
        ok = createOne(QStringLiteral("classifier"), kladrPath, out, err, schema::createKladrDatabase) && ok;
    return installForms(out, err) && ok ? 0 : 1;
}

int demo(const QStringList& args, QTextStream& out, QTextStream& err) {
    std::map<QString, QString> options;
    QString problem;
    if (!parseOptions(args,
                      {QStringLiteral("--main"), QStringLiteral("--employees"), QStringLiteral("--year"),
                       QStringLiteral("--seed")},
                      options, problem))
        return usage(err, problem);
    DemoOptions demoOptions;
    demoOptions.mainPath = options.count(QStringLiteral("--main")) ? options[QStringLiteral("--main")]
                                                                   : configuredMainPath();
    bool ok = options.count(QStringLiteral("--employees")) > 0;
    if (!ok)
        return usage(err, QStringLiteral("demo needs --employees N"));
    demoOptions.employees = options[QStringLiteral("--employees")].toInt(&ok);
    if (!ok || demoOptions.employees < 1 || demoOptions.employees > 100000)
        return usage(err, QStringLiteral("--employees takes a number from 1 to 100000"));
    if (options.count(QStringLiteral("--year"))) {
        demoOptions.year = options[QStringLiteral("--year")].toInt(&ok);
        if (!ok || demoOptions.year < 2005 || demoOptions.year > 2017)
            return usage(err, QStringLiteral("--year takes a year from 2005 to 2017"));
    }
    if (options.count(QStringLiteral("--seed"))) {
        demoOptions.seed = options[QStringLiteral("--seed")].toUInt(&ok);
        if (!ok)
            return usage(err, QStringLiteral("--seed takes a whole number"));
    }
    return runDemo(demoOptions, out, err);
}

int birthdays(const QStringList& args, QTextStream& out, QTextStream& err) {
    std::map<QString, QString> options;
    QString problem;
    if (!parseOptions(args,
                      {QStringLiteral("--main"), QStringLiteral("--forms"), QStringLiteral("--year"),
                       QStringLiteral("--month"), QStringLiteral("--employer")},
                      options, problem))
        return usage(err, problem);
    BirthdaysOptions b;
    b.mainPath = options.count(QStringLiteral("--main")) ? options[QStringLiteral("--main")] : configuredMainPath();
    b.formsDir = options.count(QStringLiteral("--forms")) ? options[QStringLiteral("--forms")] : QString();
    auto number = [&](const QString& name, int low, int high, int& value) {
        bool ok = options.count(name) > 0;
        if (ok)
            value = options[name].toInt(&ok);
        return ok && value >= low && value <= high;
    };
    if (!number(QStringLiteral("--year"), 2006, 2100, b.year))
        return usage(err, QStringLiteral("birthdays needs --year from 2006 (the first year with a per-year employee list)"));
    if (!number(QStringLiteral("--month"), 1, 12, b.month))
        return usage(err, QStringLiteral("birthdays needs --month from 1 to 12"));
    if (!number(QStringLiteral("--employer"), 1, 99, b.employer))
        return usage(err, QStringLiteral("birthdays needs --employer N (the employer's number, from 1)"));
    return runBirthdays(b, out, err);
}

int toPdf(const QStringList& args, QTextStream& out, QTextStream& err) {
    if (args.isEmpty())
        return usage(err, QStringLiteral("to-pdf needs the .ods files to convert"));
    return runToPdf(args, out, err);
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty())
        return usage(err, QStringLiteral("no command given"));
    const QString command = arguments.first();
    const QStringList rest = arguments.mid(1);
    if (command == u"--help" || command == u"-h") {
        out << kUsage;
        return 0;
    }
    if (command == u"--version") {
        out << "veltron-cli " << VELTRON_VERSION << "\n";
        return 0;
    }
    if (command == u"create-db")
        return createDb(rest, out, err);
    if (command == u"setup")
        return setup(rest, out, err);
    if (command == u"demo")
        return demo(rest, out, err);
    if (command == u"birthdays")
        return birthdays(rest, out, err);
    if (command == u"to-pdf")
        return toPdf(rest, out, err);
    return usage(err, QStringLiteral("unknown command: %1").arg(command));
}
