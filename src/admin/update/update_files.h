#pragma once

#include <QString>
#include <QUrl>

class Registry;

// What the program update fetches from the maker's download server (registry Common\UpdateHost,
// a host name with an optional ":port"), over HTTP, into the downloads folder of the settings
// (Common\Downloads): the list of versions and the program and template archives.
struct UpdateFile {
    const char* serverPath;
    const char* fileName;
};
inline constexpr UpdateFile kVersionList{"/downloads/history.txt", "history.txt"};
inline constexpr UpdateFile kProgramArchive{"/downloads/zarvex.zip", "zarvex.zip"};
inline constexpr UpdateFile kTemplateArchive{"/downloads/shablons.zip", "shablons.zip"};

QString updateHost(const Registry& registry);
QString downloadsFolder(const Registry& registry); // ends with '/'
QUrl updateUrl(const QString& host, const UpdateFile& file);
QString downloadedPath(const QString& folder, const UpdateFile& file);
// The installed version: Common\Versia, empty when the key Common or the value is missing.
QString installedVersion(const Registry& registry);
