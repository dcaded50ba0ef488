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
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: export-staj: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const ReportResult result = staj::writeConversionFiles(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: export-staj: " << result.error << "\n";
            return 1;
        }
        for (const QString& path : result.paths)
            out << path << "\n";
        out << "export-staj: wrote " << result.paths.size() << " files for employer " << request.employer << ", "
            << request.year << "\n";
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: export-staj failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: export-staj failed: " << e.what() << "\n";
    }
    return 2;
}
