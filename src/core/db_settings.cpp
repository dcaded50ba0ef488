#include "core/db_settings.h"

#include "core/registry.h"
#include "core/settings_defaults.h"

#include <QRegularExpression>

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

namespace {

// The length of "host[/port]:" at the start of a server location, 0 for a local file.
qsizetype serverPrefixLength(const QString& database) {
    // A host name of letters, digits, '.', '-' and '_' (two characters at least, so that a
    // Windows drive letter is never a host), or an IPv6 address in brackets; an optional
    // "/port" of digits; then the ':' that starts the server's own path.
    static const QRegularExpression prefix(
        QStringLiteral(R"(^(?:\[[0-9A-Fa-f:.]+\]|[A-Za-z0-9_][A-Za-z0-9_.\-]+)(?:/[0-9]{1,5})?:)"));
    const QRegularExpressionMatch m = prefix.match(database);
    return m.hasMatch() ? m.capturedLength(0) : 0;
}

} // namespace

bool isServerPath(const QString& database) { return serverPrefixLength(database) > 0; }

QString databaseFilePart(const QString& database) { return database.mid(serverPrefixLength(database)); }
