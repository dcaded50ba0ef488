/*
 * Downloads one file into memory with a nested event loop, then checks the HTTP outcome and, if
 * asked, whether the body is a zip. Only then is it written through QSaveFile. downloadFile blocks
 * its caller but keeps events flowing, so the progress callback and the idle timer run while it
 * waits. isZipArchive opens the buffer with libzip just far enough to read the central directory.
 */
#include "admin/update/download.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

#include <zip.h>

bool isZipArchive(const QByteArray& data) {
    // 22 bytes is the smallest end-of-central-directory record, so anything shorter cannot be a
    // zip.
    if (data.size() < 22)
        return false;
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(data.constData(), zip_uint64_t(data.size()), 0, &error);
    if (!source) {
        zip_error_fini(&error);
        return false;
    }
    // ZIP_CHECKCONS makes libzip also check that the archive is consistent, not just find its
    // directory.
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &error);
    zip_error_fini(&error);
    // When opening fails, the source still belongs to the caller and must be freed here; once
    // opened, the archive owns it.
    if (!archive) {
        zip_source_free(source);
        return false;
    }
    zip_discard(archive); // reads nothing further; frees the source too
    return true;
}

QString downloadFile(const DownloadRequest& request) {
    QNetworkAccessManager network;
    QNetworkRequest httpRequest(request.url);
    // Cache bypassed both ways, so every check fetches the server's current file.
    httpRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    httpRequest.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    httpRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    QNetworkReply* reply = network.get(httpRequest);

    QByteArray body;
    QString failure;
    QEventLoop loop;
    // The timer restarts on each chunk, so timeoutMs limits silence, not the whole download.
    QTimer idle;
    idle.setSingleShot(true);
    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        failure = QStringLiteral("нет ответа сервера");
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start(request.timeoutMs);
        body += reply->readAll();
        // Checked on the running total, so an oversized body is cut off without holding it all.
        if (body.size() > request.maxBytes) {
            failure = QStringLiteral("файл слишком велик");
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::downloadProgress, &loop, [&](qint64 received, qint64 total) {
        if (request.progress)
            request.progress(received, total);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    idle.start(request.timeoutMs);
    // A reply that finished before the loop would never emit finished again, so the loop is
    // skipped.
    if (!reply->isFinished())
        loop.exec();
    // Collects whatever arrived between the last readyRead and finished.
    body += reply->readAll();

    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // A reason set by the timer or the size check wins over the abort's own error text.
    if (failure.isEmpty() && reply->error() != QNetworkReply::NoError)
        failure = status >= 400 ? QStringLiteral("ошибка HTTP %1").arg(status) : reply->errorString();
    // A reply without a network error but with another status, such as 204, still counts as
    // failed.
    if (failure.isEmpty() && status != 200)
        failure = QStringLiteral("ошибка HTTP %1").arg(status);
    reply->deleteLater();
    if (!failure.isEmpty())
        return failure;
    if (request.mustBeZip && !isZipArchive(body))
        return QStringLiteral("получен не zip-архив");

    // mkpath creates the target folder and any missing parents; the commit() below puts the whole
    // file in place in one step.
    QDir().mkpath(QFileInfo(request.target).absolutePath());
    QSaveFile file(request.target);
    if (!file.open(QIODevice::WriteOnly) || file.write(body) != body.size() || !file.commit())
        return QStringLiteral("не удалось записать ") + request.target + QStringLiteral(": ") + file.errorString();
    // A downloaded file is data, never a program: no execute permission whatever the umask.
    QFile::setPermissions(request.target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    return {};
}
