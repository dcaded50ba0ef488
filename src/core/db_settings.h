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
