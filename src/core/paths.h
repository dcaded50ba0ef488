#pragma once

#include <QString>

// Where the program keeps its settings and data on this machine.
// VELTRON_HOME, when set, holds everything (tests and portable set-ups use it); otherwise the
// settings live under $XDG_CONFIG_HOME/Tervalink and the data under $XDG_DATA_HOME/veltron.
namespace paths {

QString configDir();
QString dataDir();
QString registryFile(); // the registry keys, one INI group per key
QString iniFile();      // esn.ini, beside the registry file
QString dataPath(const QString& relative);

} // namespace paths
