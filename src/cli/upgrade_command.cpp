/*
 * Brings the main database's schema up to date: runUpgrade takes the location directly, and
 * upgradeCommand only supplies --main or the configured path.
 */
#include "cli/upgrade_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "data/upgrade.h"

#include <QFileInfo>

int runUpgrade(const QString& mainPath, QTextStream& out, QTextStream& err) {
    // A server path ("host:/path") is the server's to check.
    if (!isServerPath(mainPath) && !QFileInfo::exists(mainPath)) {
        err << "veltron-cli: upgrade: database " << mainPath << " does not exist\n";
        return 1;
    }
    try {
        TDM dm;
        dm.openMain(mainPath, dbCredentials());
        const UpgradeOutcome outcome = runSchemaUpgrade(dm);
        // The versions are printed before the failure count is checked, so a partial upgrade still
        // reports its from and to versions.
        out << "upgrade: version " << outcome.from << " -> " << outcome.to << "\n";
        if (outcome.failed > 0) {
            err << "veltron-cli: upgrade: " << outcome.failed << " statement(s) failed (see the error log)\n";
            return 1;
        }
        return 0;
    } catch (const fb::DbError& e) {
        err << "veltron-cli: upgrade failed: " << e.message() << "\n";
    } catch (const std::exception& e) {
        err << "veltron-cli: upgrade failed: " << e.what() << "\n";
    }
    // Every caught failure, like a missing file, exits 1; this command has no separate usage code.
    return 1;
}

int upgradeCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    return runUpgrade(args.text(QStringLiteral("--main"), configuredMainPath()), out, err);
}
