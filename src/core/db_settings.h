#pragma once

#include <QString>

// The account a connection signs in with.
struct DbCredentials {
    QString user = QStringLiteral("SYSDBA");
    QString password;
};

// The database user and password and the database paths, as the settings hold them (with their
// defaults when the settings do not exist yet).
DbCredentials dbCredentials();
QString configuredMainPath();
QString configuredKladrPath();
// The folder of the database backups (BackUpDir; by default under the data folder).
QString configuredBackupDir();

// Whether a database location names a Firebird server: "host:path" or "host/port:path", with a
// host (a name, an IPv4 address or "[IPv6]") before the first ':' and a port of digits. Anything
// else is a file of this machine for the embedded engine, a ':' inside a folder's or the file's
// name included ("/data/a:b.fdb", "c:/base.fdb" is a file too).
bool isServerPath(const QString& database);
// The file part of a location: the path after "host[/port]:" for a server, the location itself
// otherwise.
QString databaseFilePart(const QString& database);
