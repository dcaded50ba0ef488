/*
 * Provides a copy that keeps the source's modification time, and a blocking download into a save
 * file. The download writes each block as it arrives and runs a local event loop until the reply
 * finishes. Only then does it commit the temporary file over the target or discard it.
 */
#include "data/helpers/files.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkProxyFactory>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QUrl>

#include <filesystem>
#include <stdexcept>

namespace {

std::filesystem::path fsPath(const QString& path) {
    // The path goes through Qt's local file-name encoding, so the standard library sees the same
    // name Qt would open.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// A transfer that receives nothing for this long is abandoned.
constexpr int kStallMilliseconds = 30000;

} // namespace

void CopyFileKeepDate(const QString& source, const QString& target) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::copy_file(fsPath(source), fsPath(target), fs::copy_options::overwrite_existing, error);
    // The modification time is copied only after the copy itself succeeded.
    if (!error)
        fs::last_write_time(fsPath(target), fs::last_write_time(fsPath(source), error), error);
    if (error)
        throw std::runtime_error("cannot copy " + source.toStdString() + " to " + target.toStdString() +
                                 ": " + error.message());
}

bool DownloadFile(const QString& url, const QString& target) {
    const QUrl address(url);
    if (!address.isValid() || address.scheme().isEmpty())
        return false;

    // The body goes to a temporary file that replaces the target only when complete, so a
    // broken transfer never leaves a truncated archive under the expected name.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return false;

    QNetworkAccessManager manager;
    // Only the first proxy the system suggests is used.
    const QList<QNetworkProxy> proxies =
        QNetworkProxyFactory::systemProxyForQuery(QNetworkProxyQuery(address));
    if (!proxies.isEmpty())
        manager.setProxy(proxies.first());

    QNetworkRequest request(address);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    request.setHeader(QNetworkRequest::UserAgentHeader,
                      QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    // The timeout counts from the last data received, so a slow but moving transfer is not cut
    // off.
    request.setTransferTimeout(kStallMilliseconds);

    QNetworkReply* reply = manager.get(request);
    bool written = true;
    QObject::connect(reply, &QNetworkReply::readyRead, [&] {
        const QByteArray block = reply->readAll();
        // Once a write falls short the flag stays false, and later blocks are no longer written.
        written = written && file.write(block) == block.size();
    });
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop is skipped when the reply finished before the connection was made, since finished
    // would not fire again.
    if (!reply->isFinished())
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    const QByteArray rest = reply->readAll();
    // Data that was not read in a readyRead before the finish is written here.
    written = written && file.write(rest) == rest.size();
    // An error page is not the file that was asked for.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Status 0 means the reply carried no HTTP status, as for a non-HTTP scheme, and is accepted.
    const bool ok = reply->error() == QNetworkReply::NoError &&
                    (status == 0 || (status >= 200 && status < 300)) && written;
    if (!ok) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
