/*
 * Turns the sick-sheet and dismissal command lines into requests for the payroll and filing
 * engines and runs them through one shared runner. Each command parses and range-checks its
 * options first, throwing UsageError before any database is touched. It then hands run a callback
 * that builds the reports from an opened TDM. run checks the database location, opens the main
 * database with the configured credentials, gathers the saved paths of every successful result,
 * and leaves printing and the optional PDF conversion to printSavedForms. Exit 2 covers a missing
 * local database and any database or other exception caught there.
 */
#include "cli/sick_command.h"

#include "cli/cli_args.h"
#include "cli/pdf_command.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "filing/dismissal/dismissal_certificate.h"
#include "payroll/sick_leave/sick_sheet.h"
#include "reports/template_paths.h"

#include <QDate>
#include <QFileInfo>

#include <functional>

namespace {

// With required false, a missing --date means today; a present but malformed one is refused either
// way, e.g. "31.02.2024" gives an invalid QDate and a UsageError.
QDate dateOption(const CliArgs& args, const QString& verb, bool required) {
    if (!args.has(QStringLiteral("--date"))) {
        if (required)
            throw UsageError(verb + QStringLiteral(" needs --date DD.MM.YYYY"));
        return QDate::currentDate();
    }
    const QDate d = QDate::fromString(args.text(QStringLiteral("--date")), QStringLiteral("dd.MM.yyyy"));
    if (!d.isValid())
        throw UsageError(verb + QStringLiteral(" needs --date as DD.MM.YYYY"));
    return d;
}

// Optional: without --employer the first employer, 1, is used; values outside 1..99 are refused.
int employerOption(const CliArgs& args, const QString& verb) {
    return args.number(QStringLiteral("--employer"), 1, 99, 1,
                       verb + QStringLiteral(" needs --employer N (the employer's number, from 1)"));
}

// Opens the database, runs `write` and prints its paths (and their PDFs with --pdf).
int run(const CliArgs& args, const QString& verb, QTextStream& out, QTextStream& err,
        const std::function<QList<ReportResult>(TDM&)>& write) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    // A server location is not a file of this machine, so only a local path is checked before
    // opening.
    if (!isServerPath(mainPath) && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: " << verb << ": database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        QStringList paths;
        int status = 0;
        // A refused result does not stop the others: its error is printed and status becomes 1,
        // but the paths of the successful ones are still collected and printed.
        for (const ReportResult& result : write(dm)) {
            if (!result.ok()) {
                err << "veltron-cli: " << verb << ": " << result.error << "\n";
                status = 1;
                continue;
            }
            paths << result.paths;
        }
        return printSavedForms(verb, paths, args.has(QStringLiteral("--pdf")), status, out, err);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: " << verb << " failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: " << verb << " failed: " << e.what() << "\n";
    }
    return 2;
}

} // namespace

int sickSheetCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("sick-sheet");
    sickleave::SheetRequest request;
    request.idn = args.number(QStringLiteral("--idn"), 1, 2147483647, QStringLiteral("sick-sheet needs --idn I"));
    const QDate date = dateOption(args, verb, true);
    // The sheet is stamped with the --date day at the current time of day.
    request.now = QDateTime(date, QTime::currentTime());
    // Defaults to the year of --date, e.g. --date 10.01.2024 gives year 2024 when --year is
    // absent.
    request.year = args.number(QStringLiteral("--year"), 2002, 2100, date.year(),
                               QStringLiteral("sick-sheet needs --year Y"));
    request.employer = employerOption(args, verb);
    request.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    return run(args, verb, out, err, [&](TDM& dm) { return QList<ReportResult>{sickleave::writeSickSheet(dm, request)}; });
}

int dismissalCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString verb = QStringLiteral("dismissal");
    dismissal::Request request;
    request.idn = args.number(QStringLiteral("--idn"), 1, 2147483647, QStringLiteral("dismissal needs --idn I"));
    request.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("dismissal needs --year Y"));
    request.month = args.number(QStringLiteral("--month"), 1, 12, QStringLiteral("dismissal needs --month from 1 to 12"));
    request.employer = employerOption(args, verb);
    request.today = dateOption(args, verb, false);
    request.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    QList<dismissal::Kind> kinds{dismissal::Kind::Ordinary, dismissal::Kind::Closing};
    if (args.has(QStringLiteral("--kind"))) {
        const QString kind = args.text(QStringLiteral("--kind"));
        if (kind == u"u1")
            kinds = {dismissal::Kind::Ordinary};
        else if (kind == u"u2")
            kinds = {dismissal::Kind::Closing};
        else
            throw UsageError(QStringLiteral("dismissal needs --kind u1 or u2"));
    }
    return run(args, verb, out, err, [&](TDM& dm) {
        QList<ReportResult> results;
        for (dismissal::Kind kind : kinds) {
            // The one captured request is reused, so kind must be set before each call; with no
            // --kind this writes the ordinary certificate and then the closing one, in that order.
            request.kind = kind;
            results << dismissal::writeCertificate(dm, request);
        }
        return results;
    });
}
