/*
 * Writes the 2003-layout income-tax export of one employer. It reads the year (2002 or 2003, else
 * 2003) and the employer, opens the main database and calls writeNdfl2003. It then prints the
 * file, any warnings and a totals line.
 */
#include "cli/ndfl2003_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "filing/export_folder.h"
#include "filing/ndfl/ndfl2003_export.h"

#include <QDir>
#include <QFileInfo>

int exportNdfl2003Command(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString mainPath = args.text(QStringLiteral("--main"), configuredMainPath());
    ndfl::Ndfl2003Request request;
    request.year = args.number(QStringLiteral("--year"), 2002, 2003, 2003,
                               QStringLiteral("export-ndfl --layout 2003 takes --year 2002 or 2003"));
    request.employer =
        args.number(QStringLiteral("--employer"), 1, 99,
                    QStringLiteral("export-ndfl needs --employer N (the employer's number, from 1)"));
    request.exportDir = args.text(QStringLiteral("--out"), filing::exportFolder());
    // A path with a colon is not looked for on disk; a missing file exits 2.
    if (!mainPath.contains(u':') && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: export-ndfl: database " << mainPath << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const ndfl::Ndfl2003Result result = ndfl::writeNdfl2003(dm, request);
        if (!result.ok()) {
            // A refusal prints the error of the files result and exits 1.
            err << "veltron-cli: export-ndfl: " << result.files.error << "\n";
            return 1;
        }
        out << result.files.paths.first() << "\n";
        // Each warning goes to out with the prefix "cut: ", after the path and before the totals
        // line.
        for (const QString& w : result.warnings)
            out << "cut: " << w << "\n";
        // The income is printed with two decimals, and the first path again with native
        // separators.
        out << "export-ndfl: layout 2003, " << result.exported << " records, income " << result.income.toString(2)
            << ", in " << QDir::toNativeSeparators(result.files.paths.first()) << "\n";
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: export-ndfl failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: export-ndfl failed: " << e.what() << "\n";
    }
    return 2;
}
