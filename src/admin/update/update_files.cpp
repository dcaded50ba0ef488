/*
 * Builds what the program update needs from the Common registry key: the update host, the
 * downloads folder, the HTTP address and local path of each update file, and the installed
 * version. A blank host or folder falls back to the defaults.
 */
#include "admin/update/update_files.h"

#include "core/registry.h"
#include "core/settings_defaults.h"

QString updateHost(const Registry& registry) {
    const QString host = registry.readString(reg::Common, QStringLiteral("UpdateHost")).trimmed();
    return host.isEmpty() ? defaults::UpdateHost : host;
}

QString downloadsFolder(const Registry& registry) {
    QString folder = registry.readString(reg::Common, QStringLiteral("Downloads")).trimmed();
    if (folder.isEmpty())
        folder = defaults::paths().downloads;
    // The trailing slash lets downloadedPath join the folder and a file name by plain
    // concatenation.
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QUrl updateUrl(const QString& host, const UpdateFile& file) {
    return QUrl(QStringLiteral("http://") + host + QString::fromLatin1(file.serverPath));
}

QString downloadedPath(const QString& folder, const UpdateFile& file) {
    return folder + QString::fromLatin1(file.fileName);
}

QString installedVersion(const Registry& registry) {
    if (!registry.keyExists(reg::Common))
        return {};
    return registry.readString(reg::Common, QStringLiteral("Versia"));
}
