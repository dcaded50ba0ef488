#pragma once

#include <QString>

// Default values of the settings. The Windows paths of the original installation map to the
// same names under the data folder (see paths.h).
namespace defaults {

inline const QString CurrentYear = QStringLiteral("2006");
inline const QString DbUser = QStringLiteral("SYSDBA");
inline const QString DbPassword = QStringLiteral("plumgrove");
inline const QString MessageServer = QStringLiteral("127.0.0.1");
// The port every workstation's message listener answers on (registry Net\MessagePort).
inline constexpr quint16 MessagePort = 5757;
// The maker's download server of the program update (registry Common\UpdateHost).
inline const QString UpdateHost = QStringLiteral("download.veltron.ru");

struct Paths {
    QString pathBase, kladrPath, netPath, netKladrPath, log, errorLog, forms, exportDbf, backupDir, downloads;
};
Paths paths();

} // namespace defaults
