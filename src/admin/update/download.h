#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Fetches one file over HTTP into a folder. The body is kept in memory until it is whole and
// checked, then written under a temporary name and renamed into place: a failed download leaves
// the earlier file of that name as it was, never a cut one. Nothing downloaded is unpacked or run.
struct DownloadRequest {
    QUrl url;
    QString target;          // full path of the file to write
    bool mustBeZip = false;  // a body that is not a zip archive is a failure
    int timeoutMs = 60000;   // no data for this long ends the download
    qint64 maxBytes = 512LL * 1024 * 1024;
    // Called as data arrives: bytes so far and the total (-1 while unknown).
    std::function<void(qint64 received, qint64 total)> progress;
};

// Empty when the file was saved; otherwise why not (network error, HTTP status, not a zip, the file
// could not be written).
QString downloadFile(const DownloadRequest& request);

// Whether `data` is a zip archive whose directory can be read.
bool isZipArchive(const QByteArray& data);
