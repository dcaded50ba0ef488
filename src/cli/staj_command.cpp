/*
 * Writes the conversion files of one employer and year from the main database, taking the folders
 * and requisites from the stored conversion settings unless --out or --base override them. The
 * options are read before the database check and outside the try, so a wrong command line is
 * refused even when the database is missing. The result's left-out names and warnings are printed
 * before its error, so they appear even on a refusal.
 */
#include "cli/staj_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "personnel/staj/conversion_export.h"

#include <QFileInfo>

int exportStajCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    const staj::ConversionSettings settings = staj::conversionSettings();
    staj::ConversionExportRequest request;
    request.year = args.number(QStringLiteral("--year"), 1990, 2100, QStringLiteral("export-staj needs --year Y"));
    request.employer = args.number(QStringLiteral("--employer"), 1, 99,
                                   QStringLiteral("export-staj needs --employer N (the employer's number, from 1)"));
    request.exportDir = args.text(QStringLiteral("--out"), settings.exportDir);
    request.baseDir = args.text(QStringLiteral("--base"), settings.baseDir);
    request.requisites = settings.requisites;
    // Unlike the other report commands, a missing local database exits 1 here, not 2.
    if (!isServerPath(mainPath) && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: export-staj: database " << mainPath << " does not exist\n";
        return 1;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const staj::ConversionExportResult result = staj::writeConversionFiles(dm, request);
        for (const QString& name : result.leftOut)
            out << "left out: " << name << "\n";
        for (const QString& warning : result.warnings)
            out << "warning: " << warning << "\n";
        if (!result.ok()) {
            err << "veltron-cli: export-staj: " << result.error << "\n";
            return 1;
        }
        for (const QString& path : result.paths)
            out << path << "\n";
        // The summary line, e.g. "export-staj: wrote 3 files for employer 1, 2023, 2 warnings";
        // each count is added only when non-zero.
        out << "export-staj: wrote " << result.paths.size() << " files for employer " << request.employer << ", "
            << request.year;
        if (!result.warnings.isEmpty())
            out << ", " << result.warnings.size() << " warnings";
        if (!result.leftOut.isEmpty())
            out << ", " << result.leftOut.size() << " left out";
        out << "\n";
        // Someone left out is a refusal the clerk has to mend.
        return result.leftOut.isEmpty() ? 0 : 1;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: export-staj failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: export-staj failed: " << e.what() << "\n";
    }
    // Database and other caught failures end with 1 as well.
    return 1;
}
