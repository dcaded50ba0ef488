/*
 * Backs up or restores a database from the command line through the backup library. Each verb
 * checks its switches, builds a request with the configured credentials and runs it. On failure it
 * reports the library's error and exits 1. On success it prints the file and a one-line summary of
 * the test-restore check and the timings.
 */
#include "cli/backup_command.h"

#include "cli/cli_args.h"
#include "core/db_settings.h"
#include "data/backup/backup.h"

#include <QFileInfo>

namespace {

QString kindName(backup::DatabaseKind kind) {
    // Unknown falls out of the switch to the generic word.
    switch (kind) {
    case backup::DatabaseKind::Main:
        return QStringLiteral("main database");
    case backup::DatabaseKind::Classifier:
        return QStringLiteral("classifier database");
    case backup::DatabaseKind::Unknown:
        break;
    }
    return QStringLiteral("database");
}

QString checkSummary(const backup::DatabaseCheck& check) {
    QString text =
        kindName(check.kind) + QStringLiteral(", %1 tables, %2 rows").arg(check.tables).arg(check.rows);
    // The schema version is shown only when the check reported one.
    if (!check.schemaVersion.isEmpty())
        text += QStringLiteral(", schema version ") + check.schemaVersion;
    return text;
}

} // namespace

int backupCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    // Both switches at once is a usage error, thrown for the caller to handle.
    if (args.has(QStringLiteral("--main")) && args.has(QStringLiteral("--kladr")))
        throw UsageError(QStringLiteral("backup takes --main or --kladr, not both"));
    backup::BackupRequest request;
    // --kladr selects the classifier database; otherwise --main or the configured main path is
    // used.
    request.database = args.has(QStringLiteral("--kladr"))
                           ? args.text(QStringLiteral("--kladr"))
                           : args.text(QStringLiteral("--main"), configuredMainPath());
    request.outDir = args.text(QStringLiteral("--out"), configuredBackupDir());
    request.credentials = dbCredentials();
    // Server paths are not looked for on disk; a local file must exist.
    if (!backup::isServerPath(request.database) && !QFileInfo::exists(request.database)) {
        err << "veltron-cli: backup: database " << request.database << " does not exist\n";
        return 1;
    }
    const backup::BackupResult result = backup::backupDatabase(request);
    if (!result.ok()) {
        err << "veltron-cli: backup: nothing written: " << result.error << "\n";
        return 1;
    }
    out << result.file << "\n";
    // Milliseconds are shown as seconds to one decimal: 2340 ms prints as 2.3 s.
    out << "backup: " << result.size << " bytes; checked by a test restore (" << checkSummary(result.check)
        << "); " << QString::number(double(result.backupMs) / 1000, 'f', 1) << " s + "
        << QString::number(double(result.verifyMs) / 1000, 'f', 1) << " s check\n";
    return 0;
}

int restoreCommand(const CliArgs& args, QTextStream& out, QTextStream& err) {
    // Exactly one positional argument, the backup file, is allowed; none or two is a usage error.
    if (args.plain().size() != 1)
        throw UsageError(QStringLiteral("restore needs exactly one backup FILE"));
    if (!args.has(QStringLiteral("--to")))
        throw UsageError(QStringLiteral("restore needs --to PATH (a new database file)"));
    backup::RestoreRequest request;
    request.backupFile = args.plain().first();
    request.target = args.text(QStringLiteral("--to"));
    request.credentials = dbCredentials();
    const backup::RestoreResult result = backup::restoreDatabase(request);
    if (!result.ok()) {
        err << "veltron-cli: restore: nothing restored: " << result.error << "\n";
        return 1;
    }
    out << result.target << "\n";
    out << "restore: " << checkSummary(result.check) << "; "
        << QString::number(double(result.restoreMs) / 1000, 'f', 1) << " s\n";
    return 0;
}
