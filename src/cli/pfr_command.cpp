/*
 * Runs export-pfr. It reads the year, period, format, whole-year flag and employer into a
 * PfrExportRequest, checks that a local database file exists, opens the main database in a TDM and
 * passes the request to writePfrExport. The result's paths, left-out employees and totals go to
 * out, and a refusal's reason goes to err. Exit 2 means a usage or database failure, 1 a refusal
 * or data to mend, 0 otherwise.
 */
#include "cli/pfr_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "filing/export_folder.h"
#include "filing/left_out.h"
#include "filing/pfr/pfr_export.h"

#include <QDir>
#include <QFileInfo>

int exportPfrCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    pfr::PfrExportRequest request;
    request.year =
        args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("export-pfr needs --year Y"));
    // --period and --format have no default: a key that periodOfKey or formatOfKey does not
    // recognise stops the run as a usage error.
    const auto period = pfr::periodOfKey(args.text(QStringLiteral("--period")));
    if (!period)
        throw UsageError(QStringLiteral("export-pfr needs --period h1, h2, q1, q2, q3 or q4"));
    request.period = *period;
    const auto format = pfr::formatOfKey(args.text(QStringLiteral("--format")));
    if (!format)
        throw UsageError(QStringLiteral("export-pfr needs --format 4, 5, 6-4 or 2014"));
    request.format = *format;
    // --whole-year is a bare flag; its presence alone sets it.
    request.wholeYear = args.has(QStringLiteral("--whole-year"));
    request.employer =
        args.number(QStringLiteral("--employer"), 1, 99,
                    QStringLiteral("export-pfr needs --employer N (the employer's number, from 1)"));
    request.exportDir = args.text(QStringLiteral("--out"), filing::exportFolder());
    // A path with a colon, such as a server address, is left for openMain to reach.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: export-pfr: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const pfr::PfrExportResult result = pfr::writePfrExport(dm, request);
        const auto printLeftOut = [&] {
            for (const QString& line : filing::leftOutLines(result.leftOut))
                out << line << "\n";
        };
        if (!result.ok()) {
            // Whom the refused report would have left out still needs mending.
            printLeftOut();
            err << "veltron-cli: export-pfr: " << result.files.error << "\n";
            return 1;
        }
        for (const QString& path : result.files.paths)
            out << path << "\n";
        printLeftOut();
        out << "export-pfr: " << result.exported << " employees, insurance share "
            << result.insuranceTotal.toString(2) << ", funded share " << result.fundedTotal.toString(2);
        if (!result.leftOut.isEmpty())
            out << "; " << result.leftOut.size() << " left out, pay " << filing::incomeOf(result.leftOut).toString(2);
        // The folder printed is the requested one, from --out or the export folder setting, not
        // one reported by the result.
        out << ", in " << QDir::toNativeSeparators(request.exportDir) << "\n";
        // Written, but with employees whose data need mending before the report is complete.
        return result.hasDataToMend() ? 1 : 0;
    } catch (const fb::DbError& e) {
        // DbError is caught first for its own message; any failure after the database check ends
        // in exit 2.
        err << "veltron-cli: export-pfr failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: export-pfr failed: " << e.what() << "\n";
    }
    return 2;
}
