/*
 * Thin POSIX wrappers for replacing renames and fsync of files or folders. Each reports failure as
 * false and leaves errno for systemReason.
 */
#include "exports/file_ops.h"

#include <QFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace exports::fileops {

namespace {

bool syncPath(const QString& path, int flags) {
    const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    // errno is saved across close so that a caller's systemReason reports the open or fsync
    // failure, not close's.
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return synced;
}

} // namespace

bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

bool syncFile(const QString& path) {
    return syncPath(path, O_RDONLY);
}

bool syncFolder(const QString& folder) {
    // O_DIRECTORY makes the open fail unless the path is a folder.
    return syncPath(folder, O_RDONLY | O_DIRECTORY);
}

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

} // namespace exports::fileops
