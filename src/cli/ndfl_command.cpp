/*
 * Runs the two tax-report verbs of the command line, export-ndfl and ndfl2, against the main
 * database. Each verb reads its options into a request and refuses bad values with UsageError. It
 * then checks that a local database file exists, opens the database in a TDM and hands the request
 * to the filing code, printing what comes back. Paths and findings go to out, reasons go to err.
 * The exit code is 2 for a usage or database failure and 1 for a refusal or for data still to
 * mend.
 */
#include "cli/ndfl_command.h"

#include "cli/cli_args.h"
#include "cli/pdf_command.h"
#include "cli/ndfl2003_command.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "filing/export_folder.h"
#include "filing/left_out.h"
#include "filing/ndfl/ndfl_certificate.h"
#include "filing/ndfl/ndfl_export.h"
#include "reports/template_paths.h"

#include <QDir>
#include <QFileInfo>

int exportNdflCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    // The 2003 layout goes to its own command before any option here is read, so --year and --gni
    // are neither required nor checked for it.
    if (args.text(QStringLiteral("--layout")) == u"2003")
        return exportNdfl2003Command(args, out, err);
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    ndfl::NdflExportRequest request;
    request.year =
        args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("export-ndfl needs --year Y"));
    // The year picks the layout; a --layout that layoutOfKey does not know is a usage error, not a
    // fallback to the year's layout.
    request.layout = ndfl::layoutOfYear(request.year);
    if (args.has(QStringLiteral("--layout"))) {
        const auto layout = ndfl::layoutOfKey(args.text(QStringLiteral("--layout")));
        if (!layout)
            throw UsageError(QStringLiteral("export-ndfl needs --layout 2005, 2006 or 2012"));
        request.layout = *layout;
    }
    request.employer =
        args.number(QStringLiteral("--employer"), 1, 99,
                    QStringLiteral("export-ndfl needs --employer N (the employer's number, from 1)"));
    // Without --gni the request's own default stays, and it is validated all the same.
    request.inspection = args.text(QStringLiteral("--gni"), request.inspection);
    if (!ndfl::validInspectionCode(request.inspection))
        throw UsageError(QStringLiteral("export-ndfl needs --gni as four digits"));
    request.ownTown = ndfl::ownTownSetting();
    request.exportDir = args.text(QStringLiteral("--out"), filing::exportFolder());
    // A path holding a colon, such as "host:/db/main.fdb" or a drive-letter path, is not looked up
    // on the local disk; opening the database decides.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: export-ndfl: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const ndfl::NdflExportResult result = ndfl::writeNdflExport(dm, request);
        const auto printLeftOut = [&] {
            for (const QString& line : filing::leftOutLines(result.leftOut))
                out << line << "\n";
        };
        if (!result.ok()) {
            // Whom the refused export would have left out still needs mending.
            printLeftOut();
            err << "veltron-cli: export-ndfl: " << result.files.error << "\n";
            return 1;
        }
        for (const QString& path : result.files.paths)
            out << path << "\n";
        printLeftOut();
        for (const QString& line : result.notCarried)
            out << "not carried: " << line << "\n";
        for (const QString& w : result.warnings)
            out << "cut: " << w << "\n";
        // The summary names the folder the result reports, e.g. "export-ndfl: layout 2012, 15
        // employees, 40 income rows, income …; 2 left out, income …, in …". The left-out part
        // appears only when someone was left out.
        out << "export-ndfl: layout " << ndfl::layoutKey(request.layout) << ", " << result.exported
            << " employees, " << result.incomeRows << " income rows, income " << result.income.toString(2);
        if (!result.leftOut.isEmpty())
            out << "; " << result.leftOut.size() << " left out, income " << filing::incomeOf(result.leftOut).toString(2);
        out << ", in " << QDir::toNativeSeparators(result.folder) << "\n";
        // Written, but with employees or deductions the files do not carry.
        return result.hasDataToMend() ? 1 : 0;
    } catch (const fb::DbError& e) {
        // DbError is caught ahead of std::exception so that the database's own message is printed;
        // either way the exit is 2.
        err << "veltron-cli: export-ndfl failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: export-ndfl failed: " << e.what() << "\n";
    }
    return 2;
}

int ndfl2Command(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    ndfl::CertificateRequest request;
    request.year = args.number(QStringLiteral("--year"), 2002, 2100, QStringLiteral("ndfl2 needs --year Y"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("ndfl2 needs --employer N (the employer's number, from 1)"));
    // --month defaults to 12; --idn is taken only when given, up to the largest int, otherwise
    // request.idn keeps its default.
    request.month = args.number(QStringLiteral("--month"), 1, 12, 12, QStringLiteral("ndfl2 needs --month from 1 to 12"));
    if (args.has(QStringLiteral("--idn")))
        request.idn = args.number(QStringLiteral("--idn"), 1, 2147483647, QStringLiteral("ndfl2 needs --idn as a number"));
    request.formsDir = args.text(QStringLiteral("--forms"), configuredFormsDir());
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: ndfl2: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const ReportResult result = ndfl::writeCertificates(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: ndfl2: " << result.error << "\n";
            return 1;
        }
        // The saved certificates go through printSavedForms with status 0, so the exit is 1 only
        // when the --pdf conversion fails.
        return printSavedForms(QStringLiteral("ndfl2"), result.paths, args.has(QStringLiteral("--pdf")), 0, out, err);
    } catch (const fb::DbError& e) {
        err << "veltron-cli: ndfl2 failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: ndfl2 failed: " << e.what() << "\n";
    }
    return 2;
}
