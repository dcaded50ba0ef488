/*
 * Builds every settings and data location from one root: the home environment variable when set,
 * else the XDG config or data directory. Each XDG variable falls back to a folder under the user's
 * home when it is empty. The settings files then sit directly in the config folder.
 */
#include "core/paths.h"

#include <QDir>
#include <QStandardPaths>

namespace paths {

namespace {

QString veltronHome() { return qEnvironmentVariable("VELTRON_HOME"); }

QString xdg(const char* variable, const QString& fallback) {
    const QString value = qEnvironmentVariable(variable);
    return value.isEmpty() ? QDir::homePath() + fallback : value;
}

} // namespace

QString configDir() {
    const QString home = veltronHome();
    return home.isEmpty() ? xdg("XDG_CONFIG_HOME", QStringLiteral("/.config")) + QStringLiteral("/Tervalink") : home;
}

QString dataDir() {
    const QString home = veltronHome();
    return home.isEmpty() ? xdg("XDG_DATA_HOME", QStringLiteral("/.local/share")) + QStringLiteral("/veltron") : home;
}

QString registryFile() { return configDir() + QStringLiteral("/registry.ini"); }
QString iniFile() { return configDir() + QStringLiteral("/esn.ini"); }
QString dataPath(const QString& relative) { return dataDir() + u'/' + relative; }

} // namespace paths
