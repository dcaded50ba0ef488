/*
 * Two classifier verbs. kladrImportCommand finds the two distribution files in a folder, opens the
 * classifier database through TDM and loads them with importClassifier, timing only the import.
 * kladrGenerateCommand writes a synthetic pair of files without opening any database. Both print
 * counts on success, and both turn an engine refusal into exit 1.
 */
#include "cli/kladr_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "personnel/kladr/classifier_generator.h"
#include "personnel/kladr/classifier_import.h"

#include <QElapsedTimer>
#include <QFileInfo>

int kladrImportCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    const QString dir = args.text(QStringLiteral("--dir"));
    if (dir.isEmpty())
        throw UsageError(QStringLiteral("kladr-import needs --dir DIR (the folder of KLADR.DBF and STREET.DBF)"));
    const QString path = args.text(QStringLiteral("--kladr"), configuredKladrPath());
    kladr::ImportRequest request;
    request.kladrFile = kladr::classifierFile(dir, QStringLiteral("KLADR.DBF"));
    request.streetFile = kladr::classifierFile(dir, QStringLiteral("STREET.DBF"));
    // An empty result from classifierFile counts as the file missing. The files are checked before
    // the database, so a wrong folder exits 1 even when the database is missing too.
    if (request.kladrFile.isEmpty() || request.streetFile.isEmpty()) {
        err << "veltron-cli: kladr-import: " << dir << " lacks KLADR.DBF or STREET.DBF\n";
        return 1;
    }
    // Reached only when the folder holds both files. A missing plain database file exits 2.
    if (!isServerPath(path) && !QFileInfo::exists(path)) {
        err << "veltron-cli: kladr-import: database " << path << " does not exist\n";
        return 2;
    }
    try {
        TDM dm;
        dm.openKladr(path, dbCredentials());
        // The timer starts after the connection is open, so the printed seconds cover only the
        // import.
        QElapsedTimer timer;
        timer.start();
        const kladr::ImportResult result = kladr::importClassifier(dm, request);
        if (!result.ok()) {
            err << "veltron-cli: kladr-import: nothing changed: " << result.error << "\n";
            return 1;
        }
        out << "kladr-import: " << result.places << " places, " << result.streets << " streets, " << result.regions
            << " regions, " << result.districts << " districts, " << result.towns << " towns, "
            << result.settlements << " settlements in " << timer.elapsed() / 1000.0 << " s\n";
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: kladr-import failed: " << e.message() << "\n";
    }
    return 2;
}

int kladrGenerateCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    kladr::GenerateRequest request;
    request.outDir = args.text(QStringLiteral("--out"));
    if (request.outDir.isEmpty())
        throw UsageError(QStringLiteral("kladr-generate needs --out DIR"));
    // The request's own values are the fallbacks. --places must be at least 8, while --streets may
    // be 0.
    request.places = args.number(QStringLiteral("--places"), 8, 5000000, request.places, QStringLiteral("--places N: 8 to 5000000"));
    request.streets = args.number(QStringLiteral("--streets"), 0, 50000000, request.streets, QStringLiteral("--streets N: 0 to 50000000"));
    const kladr::GenerateResult result = kladr::generateClassifier(request);
    if (!result.ok()) {
        err << "veltron-cli: kladr-generate: " << result.error << "\n";
        return 1;
    }
    // The two file paths come first, one per line, then the counts.
    out << result.kladrFile << "\n" << result.streetFile << "\n"
        << "kladr-generate: " << result.places << " places, " << result.streets << " streets\n";
    return 0;
}
