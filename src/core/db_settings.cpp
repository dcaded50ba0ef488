#include "core/db_settings.h"

#include "core/registry.h"
#include "core/settings_defaults.h"

DbCredentials dbCredentials() {
    Registry registry;
    DbCredentials credentials;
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

QString configuredBackupDir() {
    return Registry().readString(reg::Common, QStringLiteral("BackUpDir"), defaults::paths().backupDir);
}
