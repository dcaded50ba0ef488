#include "cli/cli.h"

#include "cli/audit_command.h"
#include "cli/backup_command.h"
#include "cli/birthdays_command.h"
#include "cli/cli_args.h"
#include "cli/demo_command.h"
#include "cli/kladr_command.h"
#include "cli/ndfl_command.h"
#include "cli/pdf_command.h"
#include "cli/pfr_command.h"
#include "cli/piecework_command.h"
#include "cli/setup_command.h"
#include "cli/staj_command.h"
#include "cli/statement_command.h"
#include "cli/upgrade_command.h"

#include <functional>
#include <vector>

namespace {

// One verb of the tool: its options and what they mean, its one-line purpose, and the function
// that runs it. The usage text is made from this table; every batch form or export adds a row.
struct Verb {
    QString name;
    QString synopsis; // the options as the usage shows them
    QString purpose;
    QStringList options;
    bool takesFiles = false;
    std::function<int(const CliArgs&, QTextStream&, QTextStream&)> run;
    QStringList switches = {}; // options that take no value
};

const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {QStringLiteral("setup"), QStringLiteral("[--demo N]"),
         QStringLiteral("write the default settings, create the databases at their configured paths when "
                        "they are missing, put the spreadsheet templates into the forms folder and the "
                        "program into the desktop's menu; --demo fills a main database it created with a "
                        "synthetic enterprise of N employees and makes its year the working year"),
         {QStringLiteral("--demo")}, false, setupCommand},
        {QStringLiteral("create-db"), QStringLiteral("[--main PATH] [--kladr PATH]"),
         QStringLiteral("create new databases (both at the configured paths when no path is given); never "
                        "overwrites a file"),
         {QStringLiteral("--main"), QStringLiteral("--kladr")}, false, createDbCommand},
        {QStringLiteral("demo"), QStringLiteral("[--main PATH] --employees N [--year Y] [--seed S]"),
         QStringLiteral("fill a created database with a synthetic enterprise"),
         {QStringLiteral("--main"), QStringLiteral("--employees"), QStringLiteral("--year"), QStringLiteral("--seed")},
         false, demoCommand},
        {QStringLiteral("birthdays"), QStringLiteral("--year Y --month M --employer N [--main PATH] [--forms DIR]"),
         QStringLiteral("save the birthday list of a month (Именинники_Y_M.ods in the forms folder)"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--main"),
          QStringLiteral("--forms")},
         false, birthdaysCommand},
        {QStringLiteral("piecework-recalc"),
         QStringLiteral("--year Y --month M --employer N [--what pay|bonuses|both] [--main PATH]"),
         QStringLiteral("recalculate the month's piece-work of an employer, each step in one transaction: reprice the output "
                        "at the articles' current rates into the salary cards (pay), then the piece-work bonus, "
                        "the no-sick-leave bonus and the norm hours (bonuses)"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--what"),
          QStringLiteral("--main")},
         false, pieceworkRecalcCommand},
        {QStringLiteral("piecework-report"),
         QStringLiteral("--kind card|article|grid --year Y --month M --employer N [--idn N] [--brigade N] [--pdf] "
                        "[--forms DIR] [--out DIR] [--main PATH]"),
         QStringLiteral("save a piece-work form of a month: the pay card of employee --idn (in \"Карты расчетов ЗП\"), "
                        "the report by article or the employee-by-article grid of brigade --brigade (in \"Отчеты\") "
                        "of the output folder, else the forms folder"),
         {QStringLiteral("--kind"), QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"),
          QStringLiteral("--idn"), QStringLiteral("--brigade"), QStringLiteral("--forms"), QStringLiteral("--out"),
          QStringLiteral("--main")},
         false, pieceworkReportCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("export-staj"), QStringLiteral("--year Y --employer N [--out DIR] [--main PATH]"),
         QStringLiteral("write the conversion files of the work history before 2002 (UPI.DBF in the conversion "
                        "program's folder, pers0001.dbf and TRSTA.DBF in the export folder)"),
         {QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--out"), QStringLiteral("--main")},
         false, exportStajCommand},
        {QStringLiteral("export-pfr"),
         QStringLiteral("--year Y --period h1|h2|q1|q2|q3|q4 --format 4|5|6-4|2014 [--whole-year] --employer N "
                        "[--out DIR] [--main PATH]"),
         QStringLiteral("write the pension fund's personified report of a period in one of its four formats "
                        "(работники.dbf, стаж.dbf and the format's other tables in the export folder), all or "
                        "nothing; prints the totals and the employees left out"),
         {QStringLiteral("--year"), QStringLiteral("--period"), QStringLiteral("--format"), QStringLiteral("--employer"),
          QStringLiteral("--out"), QStringLiteral("--main")},
         false, exportPfrCommand, {QStringLiteral("--whole-year")}},
        {QStringLiteral("audit"), QStringLiteral("--year Y [--month M] [--employer N] [--main PATH]"),
         QStringLiteral("check every stored employee-month of a year (or of one month) against its own sources: "
                        "card and social-tax row, contributions, income and deduction registers, timesheet and "
                        "output, closed months, rows that belong together; exit 0 clean, 1 findings"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--main")},
         false, auditCommand},
        {QStringLiteral("export-ndfl"),
         QStringLiteral("--year Y --employer N [--layout 2005|2006|2012] [--gni CODE] [--out DIR] [--main PATH]"),
         QStringLiteral("write the income-tax certificates of a year for \"Налогоплательщик ЮЛ\" (pers0001.dbf, "
                        "DOXN0001.dbf, LGOT0001.dbf, or doc1-doc4.dbf in Export_UL, in the export folder), all or "
                        "nothing"),
         {QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--layout"), QStringLiteral("--gni"),
          QStringLiteral("--out"), QStringLiteral("--main")},
         false, exportNdflCommand},
        {QStringLiteral("ndfl2"),
         QStringLiteral("--year Y --employer N [--idn I] [--month M] [--pdf] [--forms DIR] [--main PATH]"),
         QStringLiteral("save the income certificate 2-НДФЛ of one employee, or of each with income in the year "
                        "(in the forms folder's 2-НДФЛ), optionally also as PDF"),
         {QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--idn"), QStringLiteral("--month"),
          QStringLiteral("--forms"), QStringLiteral("--main")},
         false, ndfl2Command, {QStringLiteral("--pdf")}},
        {QStringLiteral("statement"), QStringLiteral("--kind full|paysheets|timesheet|grouping|health|no2|no3|summary --year Y --month M --employer N [--brigade B] [--pdf] [--forms DIR] [--out DIR] [--main PATH]"), QStringLiteral("save a payroll form of a month: the statement of a brigade (of all brigades without --brigade), the pay sheets or the printed timesheet of a brigade, the social-tax sums by accounting group, the health-care statement of a brigade number, the statements no. 2 and no. 3 of a brigade, or the summary of all brigades; optionally also as PDF"), {QStringLiteral("--kind"), QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--brigade"), QStringLiteral("--forms"), QStringLiteral("--out"), QStringLiteral("--main")}, false, statementCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("kladr-import"), QStringLiteral("--dir DIR [--kladr PATH]"),
         QStringLiteral("load the address classifier's files KLADR.DBF and STREET.DBF of DIR into the classifier "
                        "database and rebuild its district, town and settlement tables, all or nothing"),
         {QStringLiteral("--dir"), QStringLiteral("--kladr")}, false, kladrImportCommand},
        {QStringLiteral("kladr-generate"), QStringLiteral("--out DIR [--places N] [--streets N]"),
         QStringLiteral("write a synthetic address classifier (KLADR.DBF, STREET.DBF) of about that size, the "
                        "same every time (defaults 250000 places, 1000000 streets)"),
         {QStringLiteral("--out"), QStringLiteral("--places"), QStringLiteral("--streets")}, false,
         kladrGenerateCommand},
        {QStringLiteral("upgrade"), QStringLiteral("[--main PATH]"),
         QStringLiteral("bring a main database to the current version (the upgrade a connection runs)"),
         {QStringLiteral("--main")}, false, upgradeCommand},
        {QStringLiteral("backup"), QStringLiteral("[--main PATH | --kladr PATH] [--out DIR]"),
         QStringLiteral("back the main (or the classifier) database up into the backup folder (BackUpDir) or DIR, "
                        "as <database>_<date>_<time>.fbk, kept only when a test restore of it opens"),
         {QStringLiteral("--main"), QStringLiteral("--kladr"), QStringLiteral("--out")}, false, backupCommand},
        {QStringLiteral("restore"), QStringLiteral("FILE --to PATH"),
         QStringLiteral("restore a backup into a new database file and check it; never writes over a file and "
                        "changes no setting"),
         {QStringLiteral("--to")}, true, restoreCommand},
        {QStringLiteral("to-pdf"), QStringLiteral("FILE.ods..."),
         QStringLiteral("convert saved forms to PDF beside them (needs LibreOffice)"), {}, true,
         [](const CliArgs& args, QTextStream& out, QTextStream& err) {
             if (args.plain().isEmpty())
                 throw UsageError(QStringLiteral("to-pdf needs the .ods files to convert"));
             return runToPdf(args.plain(), out, err);
         }},
    };
    return table;
}

void printVerb(QTextStream& stream, const Verb& verb) {
    stream << "  " << verb.name;
    if (!verb.synopsis.isEmpty())
        stream << ' ' << verb.synopsis;
    stream << "\n      " << verb.purpose << "\n";
}

void printUsage(QTextStream& stream) {
    stream << "Usage: veltron-cli COMMAND [OPTIONS]\n"
              "       veltron-cli COMMAND --help\n"
              "Commands:\n";
    for (const Verb& verb : verbs())
        printVerb(stream, verb);
    stream << "  --help, --version\n"
              "Exit status: 0 done, 1 finished with failures (printed), 2 wrong command line.\n";
}

int usage(QTextStream& err, const QString& problem, const Verb* verb = nullptr) {
    err << "veltron-cli: " << problem << "\n";
    if (verb) {
        err << "Usage:\n";
        printVerb(err, *verb);
    } else {
        printUsage(err);
    }
    err.flush();
    return 2;
}

} // namespace

int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty())
        return usage(err, QStringLiteral("no command given"));
    const QString command = arguments.first();
    if (command == u"--help" || command == u"-h") {
        printUsage(out);
        return 0;
    }
    if (command == u"--version") {
        out << "veltron-cli " << VELTRON_VERSION << "\n";
        return 0;
    }
    for (const Verb& verb : verbs()) {
        if (verb.name != command)
            continue;
        const QStringList rest = arguments.mid(1);
        if (rest.size() == 1 && (rest.first() == u"--help" || rest.first() == u"-h")) {
            out << "Usage:\n";
            printVerb(out, verb);
            return 0;
        }
        try {
            return verb.run(CliArgs(rest, verb.options, verb.takesFiles, verb.switches), out, err);
        } catch (const UsageError& e) {
            return usage(err, e.problem(), &verb);
        }
    }
    return usage(err, QStringLiteral("unknown command: %1").arg(command));
}
