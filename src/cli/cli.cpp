/*
 * Dispatches the command line of veltron-cli. runCli takes the first argument as a verb name and
 * finds its row in the static verbs() table. It parses the remaining arguments into CliArgs using
 * that row's value options, switches and plain-argument rule, then calls the row's function. The
 * same rows produce both the full usage and each verb's own --help, so the help text and the
 * accepted options cannot drift apart. Exit codes are folded in one place: a UsageError gives 2
 * with a usage message, and any nonzero return or caught exception gives 1. Between parsing and
 * the verb, refuseUnknownEmployer may end the run with a code of its own.
 */
#include "cli/cli.h"

#include "cli/audit_command.h"
#include "cli/backup_command.h"
#include "cli/admin_command.h"
#include "cli/bank_command.h"
#include "cli/birthdays_command.h"
#include "cli/cli_args.h"
#include "cli/demo_command.h"
#include "cli/employer_check.h"
#include "cli/esn_forms_command.h"
#include "cli/esn_command.h"
#include "cli/kladr_command.h"
#include "cli/ndfl_command.h"
#include "cli/sick_command.h"
#include "cli/pdf_command.h"
#include "cli/pfr_command.h"
#include "cli/piecework_command.h"
#include "cli/stock_command.h"
#include "cli/setup_command.h"
#include "cli/staj_command.h"
#include "cli/statement_command.h"
#include "cli/upgrade_command.h"
#include "data/fb/db_error.h"

#include <functional>
#include <optional>
#include <vector>

namespace {

// One verb of the tool: its options and what they mean, its one-line purpose, and the function
// that runs it. The usage text is made from this table; every batch form or export adds a row.
// A verb's function reports a wrong command line by throwing UsageError and returns 0 when done;
// any other status it returns, and any error it lets out, is a failure (exit status 1).
struct Verb {
    // Compared exactly against the first command-line argument; the first row with that name is
    // the one run.
    QString name;
    QString synopsis; // the options as the usage shows them
    // Printed on its own line under the name and synopsis, indented further.
    QString purpose;
    // Options that take a value; CliArgs refuses any option that is neither here nor in switches,
    // and refuses any of these given without a following value.
    QStringList options;
    // When true, arguments not starting with "--" are kept as plain arguments for the verb, such
    // as the file names of restore and to-pdf; when false, each one is a usage error.
    bool takesFiles = false;
    // Called only after the whole command line has parsed and the employer check has not ended the
    // run; its return value is folded to 0 or 1 by runCli.
    std::function<int(const CliArgs&, QTextStream&, QTextStream&)> run;
    // These are listed apart from options so that CliArgs does not take the next argument as their
    // value. An option listed only in options would demand a value.
    QStringList switches = {}; // options that take no value
};

// Built on the first call as a function-local static, so every caller sees the same rows. The
// order of the rows is the order of the usage listing. Each row gives, in order, the name, the
// synopsis, the purpose, the value options, takesFiles, the function to run and, where a verb has
// any, its switches.
const std::vector<Verb>& verbs() {
    static const std::vector<Verb> table = {
        {QStringLiteral("setup"),
         QStringLiteral("[--demo N] | --server HOST[/PORT]:PATH [--kladr HOST[/PORT]:PATH] [--user U] "
                        "[--password-file F]; [--desktop-entry]"),
         QStringLiteral("write the default settings, create the databases at their configured paths when "
                        "they are missing, put the spreadsheet templates into the forms folder and the "
                        "program into the desktop's menu; --demo fills a main database it created with a "
                        "synthetic enterprise of N employees and makes its year the working year. With "
                        "--server: a workstation of a Firebird server (no local databases; the classifier "
                        "beside the main database unless --kladr names it; the account's password from F, "
                        "a file with the password alone or the server package's SYSDBA.password). The menu "
                        "entry goes to $XDG_DATA_HOME/applications; with VELTRON_HOME set (another home than "
                        "the user's own) only when --desktop-entry asks for it"),
         {QStringLiteral("--demo"), QStringLiteral("--server"), QStringLiteral("--kladr"), QStringLiteral("--user"),
          QStringLiteral("--password-file")},
         false, setupCommand, {QStringLiteral("--desktop-entry")}},
        {QStringLiteral("create-db"), QStringLiteral("[--main PATH] [--kladr PATH]"),
         QStringLiteral("create new databases (both at the configured paths when no path is given); never "
                        "overwrites a file"),
         {QStringLiteral("--main"), QStringLiteral("--kladr")}, false, createDbCommand},
        {QStringLiteral("demo"), QStringLiteral("[--main PATH] --employees N [--year Y] [--seed S]"),
         QStringLiteral("fill a created database with a synthetic enterprise of a year from 2003 to 2017 (by default "
                        "2012); a year the database has no rates for is refused before anything is written"),
         {QStringLiteral("--main"), QStringLiteral("--employees"), QStringLiteral("--year"), QStringLiteral("--seed")},
         false, demoCommand},
        {QStringLiteral("update-download"), QStringLiteral("[--list] [--archives]"),
         QStringLiteral("fetch the list of versions (history.txt) and the program and template archives from the update host into the downloads folder, as the update window does; archives are saved, never unpacked"),
         {}, false, updateDownloadCommand, {QStringLiteral("--list"), QStringLiteral("--archives")}},
        {QStringLiteral("workstations"), QStringLiteral("[--main PATH]"),
         QStringLiteral("list the workstations on line (ACTIVE_USER) as the administrator page does: name and address"),
         {QStringLiteral("--main")}, false, workstationsCommand},
        {QStringLiteral("birthdays"), QStringLiteral("--year Y --month M --employer N [--main PATH] [--forms DIR]"),
         QStringLiteral("save the birthday list of a month (Именинники_Y_M.ods in the forms folder)"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--main"),
          QStringLiteral("--forms")},
         false, birthdaysCommand},
        {QStringLiteral("piecework-recalc"),
         QStringLiteral("--year Y --month M --employer N [--what pay|bonuses|both] [--later-months] [--main PATH]"),
         QStringLiteral("recalculate the month's piece-work of an employer, each step in one transaction: reprice the output "
                        "at the articles' current rates into the salary cards (pay), then the piece-work bonus, "
                        "the no-sick-leave bonus and the norm hours (bonuses). Later months of the year already posted "
                        "for those employees carry the month's remainder and tax: --later-months posts them again "
                        "(each month in its own transaction, closed months left as they are); without it they are "
                        "listed as out of date and the exit status is 1"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--what"),
          QStringLiteral("--main")},
         false, pieceworkRecalcCommand, {QStringLiteral("--later-months")}},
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
        {QStringLiteral("stock"),
         QStringLiteral("--kind card|balance --employer N --date DD.MM.YYYY [--article N] [--year Y] [--no-zero] "
                        "[--pdf] [--forms DIR] [--out DIR] [--main PATH]"),
         QStringLiteral("save the warehouse's stock card of article --article (its period from 1 January of --year, "
                        "else of the date's year) or the balance sheet of the employer's articles on the date "
                        "(--no-zero leaves the rows of articles with nothing in stock empty), in \"Склад\" of the "
                        "output folder, else the forms setting"),
         {QStringLiteral("--kind"), QStringLiteral("--employer"), QStringLiteral("--date"), QStringLiteral("--article"),
          QStringLiteral("--year"), QStringLiteral("--forms"), QStringLiteral("--out"), QStringLiteral("--main")},
         false, stockCommand, {QStringLiteral("--pdf"), QStringLiteral("--no-zero")}},
        {QStringLiteral("export-staj"), QStringLiteral("--year Y --employer N [--out DIR] [--base DIR] [--main PATH]"),
         QStringLiteral("write the conversion files of the work history before 2002 (UPI.DBF in the conversion "
                        "program's folder, or in --base, pers0001.dbf and TRSTA.DBF in KONVERT under the export "
                        "folder, or in --out), all or nothing; names every name shortened or cut and everyone "
                        "left out; exit 1 when someone is left out"),
         {QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--out"), QStringLiteral("--base"),
          QStringLiteral("--main")},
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
        {QStringLiteral("recalc-esn"), QStringLiteral("--year Y --month M --employer N [--main PATH]"), QStringLiteral("recalculate the contributions of every social-tax row of the month and employer from its amounts and the year's rates, in one transaction (\"Пересчет ЕСН\")"), {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--main")}, false, recalcEsnCommand},
        {QStringLiteral("esn-summary"), QStringLiteral("--year Y --period ENTRY --employer N [--pdf] [--forms DIR] [--out DIR] [--main PATH]"), QStringLiteral("save the summary form of the social-tax page for a period of its list (\"свод есн - ENTRY Y г. работодатель N.ods\" in --out, else the forms folder)"), {QStringLiteral("--year"), QStringLiteral("--period"), QStringLiteral("--employer"), QStringLiteral("--forms"), QStringLiteral("--out"), QStringLiteral("--main")}, false, esnSummaryCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("export-bank"), QStringLiteral("--employer N --document D --order NUM --date DD.MM.YYYY [--out DIR] [--main PATH]"), QStringLiteral("write the bank's salary register of payment document D (b73<bank number><file number>.dbf in the export folder), marking its payments with the order and advancing the file counter, all or nothing"), {QStringLiteral("--employer"), QStringLiteral("--document"), QStringLiteral("--order"), QStringLiteral("--date"), QStringLiteral("--out"), QStringLiteral("--main")}, false, exportBankCommand},
        {QStringLiteral("bank-register"), QStringLiteral("--employer N --document D --order NUM --date DD.MM.YYYY [--forms DIR] [--pdf] [--main PATH]"), QStringLiteral("save the register form of payment document D (\"Реестр - ....ods\" in the forms folder's \"Прочие\"), optionally also as PDF"), {QStringLiteral("--employer"), QStringLiteral("--document"), QStringLiteral("--order"), QStringLiteral("--date"), QStringLiteral("--forms"), QStringLiteral("--main")}, false, bankRegisterCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("export-accounts"), QStringLiteral("--employer N --year Y [--out DIR] [--main PATH]"), QStringLiteral("write the account-list file for the bank (<branch>001_<employer>.xml): the year's employees with an account number"), {QStringLiteral("--employer"), QStringLiteral("--year"), QStringLiteral("--out"), QStringLiteral("--main")}, false, exportAccountsCommand},
        {QStringLiteral("export-accounting"), QStringLiteral("--employer N --year Y --month M [--out DIR] [--main PATH]"), QStringLiteral("print the month's payroll totals and write the accounting system's exchange file ExportTo1C_Y_MM.xml with its header filled from the template"), {QStringLiteral("--employer"), QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--out"), QStringLiteral("--main")}, false, exportAccountingCommand},
        {QStringLiteral("audit"), QStringLiteral("--year Y [--month M] [--employer N] [--main PATH]"),
         QStringLiteral("check every stored employee-month of a year (or of one month) against its own sources: "
                        "card and social-tax row, contributions, income and deduction registers, timesheet and "
                        "output, closed months, rows that belong together; exit 0 clean, 1 findings"),
         {QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"), QStringLiteral("--main")},
         false, auditCommand},
        {QStringLiteral("export-ndfl"),
         QStringLiteral("--year Y --employer N [--layout 2003|2005|2006|2012] [--gni CODE] [--out DIR] "
                        "[--main PATH]"),
         QStringLiteral("write the income-tax certificates of a year for \"Налогоплательщик ЮЛ\" (pers0001.dbf, "
                        "DOXN0001.dbf, LGOT0001.dbf in NDFL, or doc1-doc4.dbf in Export_UL, under the export "
                        "folder), all or nothing; a layout without the year's children's deduction codes is "
                        "refused; exit 1 when someone is left out; --layout 2003 fills sp2003.dbf from the year's "
                        "register of 2003"),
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
        {QStringLiteral("esn-card"),
         QStringLiteral("--idn I --year Y [--month M] [--employer N] [--pdf] [--forms DIR] [--out DIR] [--main PATH]"),
         QStringLiteral("save the individual social-tax card of an employee, months 1 to M (in \"Индивидуальные карты ЕСН\" "
                        "of the output folder, else of the setting FormsLocal), optionally also as PDF"),
         {QStringLiteral("--idn"), QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--employer"),
          QStringLiteral("--forms"), QStringLiteral("--out"), QStringLiteral("--main")},
         false, esnCardCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("esn-advance"),
         QStringLiteral("--year Y --quarter Q --employer N [--pdf] [--forms DIR] [--out DIR] [--main PATH]"),
         QStringLiteral("save the quarterly calculation of advance payments of the pension contributions (\"ЕСН-Qкв. Y работодатель N.ods\" in "
                        "the output folder, else in the setting Forms), optionally also as PDF"),
         {QStringLiteral("--year"), QStringLiteral("--quarter"), QStringLiteral("--employer"), QStringLiteral("--forms"),
          QStringLiteral("--out"), QStringLiteral("--main")},
         false, esnAdvanceCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("pfr-shares"),
         QStringLiteral("--year Y --employer N [--autumn] [--accrued] [--pdf] [--forms DIR] [--out DIR] [--main PATH]"),
         QStringLiteral("save the report of the pension contributions transferred in the year, spread over the "
                        "employees in proportion to what was accrued (--accrued: the accrued amounts; --autumn: "
                        "those paid in September to November), optionally also as PDF"),
         {QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--forms"), QStringLiteral("--out"),
          QStringLiteral("--main")},
         false, pfrSharesCommand, {QStringLiteral("--pdf"), QStringLiteral("--autumn"), QStringLiteral("--accrued")}},
        {QStringLiteral("sick-sheet"), QStringLiteral("--idn I --date DD.MM.YYYY [--year Y] [--employer N] [--pdf] [--forms DIR] [--main PATH]"), QStringLiteral("save the sick-leave calculation sheet of an employee (the two years before the working year, in the forms folder's Справки), optionally also as PDF"), {QStringLiteral("--idn"), QStringLiteral("--date"), QStringLiteral("--year"), QStringLiteral("--employer"), QStringLiteral("--forms"), QStringLiteral("--main")}, false, sickSheetCommand, {QStringLiteral("--pdf")}},
        {QStringLiteral("dismissal"), QStringLiteral("--idn I --year Y --month M [--kind u1|u2] [--employer N] [--date DD.MM.YYYY] [--pdf] [--forms DIR] [--main PATH]"), QStringLiteral("save the dismissal certificates of an employee (u1 ordinary, u2 closing of the enterprise; both unless --kind) in the forms folder's Справки, optionally also as PDF"), {QStringLiteral("--idn"), QStringLiteral("--year"), QStringLiteral("--month"), QStringLiteral("--kind"), QStringLiteral("--employer"), QStringLiteral("--date"), QStringLiteral("--forms"), QStringLiteral("--main")}, false, dismissalCommand, {QStringLiteral("--pdf")}},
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
             // to-pdf declares no options, so only file names reach this point; an option is
             // refused by CliArgs first. An empty file list is treated as a command-line mistake,
             // status 2, rather than as a run that converts nothing.
             if (args.plain().isEmpty())
                 throw UsageError(QStringLiteral("to-pdf needs the .ods files to convert"));
             // runToPdf's status is passed back as it is; runCli turns any nonzero value into 1.
             return runToPdf(args.plain(), out, err);
         }},
    };
    // The reference stays valid because the table is static and lives until the program ends.
    return table;
}

// What the exit status means, the same for every verb.
QString exitStatusText() {
    // Printed after the full usage and after a verb's own --help, but not after a usage error
    // about one verb, which shows only that verb's row.
    return QStringLiteral("Exit status: 0 done; 1 finished with failures or refusals (printed), a database or disk "
                          "failure included; 2 wrong command line (with the usage).\n");
}

// Writes two spaces and the name, then a space and the synopsis when there is one, then the
// purpose on the next line indented by six spaces. For example, "  upgrade [--main PATH]" is
// followed by a line beginning "      bring a main database".
void printVerb(QTextStream& stream, const Verb& verb) {
    stream << "  " << verb.name;
    if (!verb.synopsis.isEmpty())
        stream << ' ' << verb.synopsis;
    stream << "\n      " << verb.purpose << "\n";
}

// The full listing: the two usage lines, every verb in table order, the global flags and the
// exit-status text. It goes to the output stream when help is asked for, and to the error stream
// when usage() reports a mistake.
void printUsage(QTextStream& stream) {
    stream << "Usage: veltron-cli COMMAND [OPTIONS]\n"
              "       veltron-cli COMMAND --help\n"
              "Commands:\n";
    for (const Verb& verb : verbs())
        printVerb(stream, verb);
    stream << "  --help, --version\n" << exitStatusText();
}

// Reports a command-line mistake and always returns 2. When a verb is given, only that verb's row
// is printed, so a bad option of one verb does not bury the message under the whole table. With no
// verb (no command, or an unknown one), the full usage follows. The error stream is flushed before
// returning, so the message is written out by then.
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

// Checks run in this order: an empty argument list, the global --help or -h, --version, then the
// verb table. Global flags are recognised only as the first argument, and a first argument that
// matches nothing is an unknown command.
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    // No arguments at all is a usage error, status 2, with the full usage.
    if (arguments.isEmpty())
        return usage(err, QStringLiteral("no command given"));
    const QString command = arguments.first();
    // Help that is asked for goes to standard output and returns 0, unlike the usage printed after
    // a mistake.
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
        // Everything after the verb name is the verb's own command line; the name itself is not
        // passed on.
        const QStringList rest = arguments.mid(1);
        // --help counts as help for a verb only when it is the sole argument. For example,
        // "birthdays --help" prints the row and returns 0. "birthdays --year 2010 --help" goes on
        // to CliArgs, which refuses --help as an unknown option, so it ends with status 2.
        if (rest.size() == 1 && (rest.first() == u"--help" || rest.first() == u"-h")) {
            out << "Usage:\n";
            printVerb(out, verb);
            out << exitStatusText();
            return 0;
        }
        try {
            // The constructor throws UsageError for a stray plain argument, an unknown option, a
            // missing or blank value, or a repeated option; each of these is caught below as
            // status 2.
            const CliArgs args(rest, verb.options, verb.takesFiles, verb.switches);
            // When refuseUnknownEmployer returns a code, that code is returned unchanged and the
            // verb does not run; the 0-or-1 folding below does not apply to it.
            if (const std::optional<int> refused = refuseUnknownEmployer(verb.name, args, err))
                return *refused;
            // Status 2 belongs to the command line alone: whatever else a verb ends with (a
            // database that fails, a disk that is full) is a failure, 1, for every verb.
            return verb.run(args, out, err) == 0 ? 0 : 1;
        } catch (const UsageError& e) {
            // A UsageError thrown from inside the verb also lands here, for instance from a
            // CliArgs::number range check, so the run shows this verb's usage and exits 2.
            return usage(err, e.problem(), &verb);
        } catch (const fb::DbError& e) {
            // A database error message is trimmed before printing; the run then falls through to
            // status 1.
            err << "veltron-cli: " << verb.name << " failed: " << e.message().trimmed() << "\n";
        } catch (const std::exception& e) {
            // Any other standard exception is also a failure with status 1.
            err << "veltron-cli: " << verb.name << " failed: " << e.what() << "\n";
        }
        // Reached only after a database or standard exception; every other path in the loop body
        // has already returned.
        return 1;
    }
    // No row carries this name, for example a misspelled verb; the full usage is printed with
    // status 2.
    return usage(err, QStringLiteral("unknown command: %1").arg(command));
}
