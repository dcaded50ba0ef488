/*
 * Runs the birthday list of one month from the command line. birthdaysCommand reads and
 * range-checks the options into BirthdaysOptions. runBirthdays checks that a local database
 * exists, builds a BirthdayListRequest, opens the main database and passes both to
 * writeBirthdayList. The exit code is 0 only when the report succeeds; a missing local file, a
 * refused report, or a database or standard exception gives 1, with the reason on the error
 * stream.
 */
#include "cli/birthdays_command.h"

#include "admin/birthdays_report.h"
#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/working_period.h"
#include "reports/template_paths.h"

#include <QFileInfo>

int runBirthdays(const BirthdaysOptions& options, QTextStream& out, QTextStream& err) {
    // The local-disk check applies only to a path that isServerPath does not accept, and a missing
    // file is refused before any connection is tried.
    if (!isServerPath(options.mainPath) && !QFileInfo::exists(options.mainPath)) {
        err << "veltron-cli: birthdays: database " << options.mainPath << " does not exist\n";
        return 1;
    }
    BirthdayListRequest request;
    request.year = options.year;
    request.month = options.month;
    request.employer = options.employer;
    request.formsDir = options.formsDir.isEmpty() ? configuredFormsDir() : options.formsDir;
    // Whether the folder came from --forms or from the settings, it is made to end in a slash; for
    // example "forms" becomes "forms/".
    if (!request.formsDir.endsWith(u'/'))
        request.formsDir += u'/';
    request.monthStatus = monthStatusText(options.month, options.year);

    // Starts as failure, so every path that does not reach a successful report returns 1,
    // including both caught exceptions.
    int code = 1;
    try {
        TDM dm;
        dm.openMain(options.mainPath, dbCredentials());
        const ReportResult result = writeBirthdayList(dm, request);
        if (result.ok()) {
            // Only the first saved path is printed, even if the result holds more.
            out << "birthdays: saved " << result.paths.first() << "\n";
            code = 0;
        } else {
            err << "veltron-cli: birthdays: " << result.error << "\n";
        }
    } catch (const fb::DbError& e) {
        err << "veltron-cli: birthdays failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: birthdays failed: " << e.what() << "\n";
    }
    return code;
}

int birthdaysCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    BirthdaysOptions options;
    // Without --main, the path from the settings is used.
    options.mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    options.formsDir = args.text(QStringLiteral("--forms"));
    // --year, --month and --employer are all required. This overload throws UsageError with the
    // given text when the option is missing or outside the closed range; for example --month 13 or
    // --employer 0 is refused before anything is opened.
    options.year = args.number(QStringLiteral("--year"), 2006, 2100,
                               QStringLiteral("birthdays needs --year from 2006 (the first year with a per-year employee list)"));
    options.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("birthdays needs --month from 1 to 12"));
    options.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("birthdays needs --employer N (the employer's number, from 1)"));
    return runBirthdays(options, out, err);
}
