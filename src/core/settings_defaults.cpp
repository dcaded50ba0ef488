/*
 * Computes the default paths on each call from the current data folder, so a changed home variable
 * shows up in the next result. The network paths put "localhost:" before the local database paths,
 * naming the same files through localhost.
 */
#include "core/settings_defaults.h"

#include "core/paths.h"

namespace defaults {

Paths paths() {
    Paths p;
    p.pathBase = paths::dataPath(QStringLiteral("database/dalver.fdb"));
    p.kladrPath = paths::dataPath(QStringLiteral("database/kladr.fdb"));
    p.netPath = QStringLiteral("localhost:") + p.pathBase;
    p.netKladrPath = QStringLiteral("localhost:") + p.kladrPath;
    p.log = paths::dataPath(QStringLiteral("base_log.txt"));
    p.errorLog = paths::dataPath(QStringLiteral("error_log.txt"));
    p.forms = paths::dataPath(QStringLiteral("Database/"));
    p.exportDbf = paths::dataPath(QStringLiteral("1/"));
    p.backupDir = paths::dataPath(QStringLiteral("Database/Backup/"));
    p.downloads = paths::dataPath(QStringLiteral("downloads/")); // where update archives are saved
    return p;
}

} // namespace defaults
