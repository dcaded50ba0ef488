#pragma once

#include "core/db_settings.h"

#include <QDateTime>
#include <QString>

#include <functional>

// Backup and restore of the two databases through Firebird's own backup (gbak). A backup is
// checked by restoring it into a temporary file and opening that; a restore goes into a new file
// and is checked before anyone may use it. Neither ever replaces an existing file, and neither
// deletes an older backup.
namespace backup {

enum class DatabaseKind { Unknown, Main, Classifier };

// Where a run stands, for a progress window: the stage ("Копирование", "Проверка копии",
// "Восстановление"), the tables met so far in the file's table list and those whose rows are done.
struct Progress {
    QString stage;
    int tables = 0;
    int tablesDone = 0;
    QString table; // the table being written or read
    // 0…100 over the stage's tables (the list comes first, then the rows table by table).
    int percent() const { return tables > 0 ? qMin(100, tablesDone * 100 / tables) : 0; }
};
using ProgressHandler = std::function<void(const Progress&)>;

// What opening a database found: its kind, tables and rows.
struct DatabaseCheck {
    DatabaseKind kind = DatabaseKind::Unknown;
    int tables = 0;        // user tables
    qint64 rows = 0;       // rows of all of them
    QString schemaVersion; // SPR_UNIVER row 10 of a main database
};

struct BackupRequest {
    QString database; // a file of the embedded engine, or "host:path" on a server
    QString outDir;   // the backup folder (BackUpDir); created when missing
    DbCredentials credentials;
    QDateTime at = QDateTime::currentDateTime(); // the date and time in the file's name
};

struct BackupResult {
    QString file; // the backup written; empty when nothing was
    qint64 size = 0;
    DatabaseCheck check; // what the test restore of the backup held
    QString error;       // why nothing was written
    qint64 backupMs = 0, verifyMs = 0;
    bool ok() const { return error.isEmpty() && !file.isEmpty(); }
};

struct RestoreRequest {
    QString backupFile;
    QString target; // a new file of the embedded engine; never an existing one
    DbCredentials credentials;
};

struct RestoreResult {
    QString target; // the database restored; empty when nothing was
    DatabaseCheck check;
    QString error;
    qint64 restoreMs = 0;
    bool ok() const { return error.isEmpty() && !target.isEmpty(); }
};

// "dalver" of "/data/dalver.fdb", "srv:c:\\base\\dalver.gdb" or "srv:/base/dalver.fdb".
QString databaseStem(const QString& database);
// The backup's file name: the database's stem, the date and the time ("dalver_2026-12-13_05-40-17.fbk").
QString backupFileName(const QString& database, const QDateTime& at);
// Whether the database is reached through a server ("host:path"); its file is then the server's.
using ::isServerPath;

// Backs the database up into the folder. The backup is written under a temporary name, restored
// into a temporary file that is opened and read, and only then given its name; on any failure
// nothing is left in the folder.
BackupResult backupDatabase(const BackupRequest& request, const ProgressHandler& progress = {});

// Restores a backup into a new file: refuses an existing target and a server path, restores under
// a temporary name beside the target, opens the result and counts its rows, and only then gives it
// the target's name. A backup that does not restore leaves nothing behind. A second restore into
// a target while one runs is refused and touches nothing; the working file of a run that was
// killed is cleared by the next restore into that target (and a backup's by the next backup into
// its folder), and gbak ends with the process that started it.
RestoreResult restoreDatabase(const RestoreRequest& request, const ProgressHandler& progress = {});

// Opens the database and reads its kind, tables and row counts. Throws fb::DbError.
DatabaseCheck checkDatabase(const QString& database, const DbCredentials& credentials);

} // namespace backup
