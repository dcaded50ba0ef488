/*
 * Reads the database login and paths from the common settings section through Registry, each with
 * a defaults value as fallback. For each path, the BaseLocal flag (true when absent) chooses
 * between the local key and the network key. Both keys fall back to the same default path.
 */
#include "app/db_settings.h"

#include "app/registry.h"
#include "app/settings_defaults.h"

fb::Credentials dbCredentials() {
    Registry registry;
    fb::Credentials credentials;
    credentials.user = registry.readString(reg::Common, QStringLiteral("DbUser"), defaults::DbUser);
    credentials.password = registry.readString(reg::Common, QStringLiteral("DbPassword"), defaults::DbPassword);
    return credentials;
}

namespace {
QString configured(const QString& local, const QString& net, const QString& fallback) {
    Registry registry;
    const bool baseLocal = registry.readBool(reg::Common, QStringLiteral("BaseLocal"), true);
    return registry.readString(reg::Common, baseLocal ? local : net, fallback);
}
} // namespace

QString configuredMainPath() {
    const defaults::Paths p = defaults::paths();
    return configured(QStringLiteral("PathBase"), QStringLiteral("NetPath"), p.pathBase);
}

QString configuredKladrPath() {
    const defaults::Paths p = defaults::paths();
    return configured(QStringLiteral("KladrPath"), QStringLiteral("NetKladrPath"), p.kladrPath);
}
