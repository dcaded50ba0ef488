#include "exports/output_files.h"

#include "exports/export_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace exports {

namespace {

QString systemReason() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

// rename(2) replaces an existing target in one step; QFile::rename refuses to.
bool renameOver(const QString& from, const QString& to) {
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString cannotWrite(const QString& target) {
    return QStringLiteral("Не удалось записать файл %1").arg(QDir::toNativeSeparators(target));
}

struct Placed {
    QString target;
    QString setAside; // the previous file, empty when there was none
};

void undo(const QList<Placed>& placed) {
    for (auto it = placed.crbegin(); it != placed.crend(); ++it) {
        if (it->setAside.isEmpty())
            QFile::remove(it->target);
        else
            renameOver(it->setAside, it->target);
    }
}

} // namespace

QString reserveTemporaryBeside(const QString& target, const QString& suffix) {
    const QFileInfo info(target);
    QTemporaryFile file(
        info.dir().filePath(QStringLiteral(".~%1-XXXXXX.%2").arg(info.completeBaseName(), suffix)));
    file.setAutoRemove(false);
    if (!file.open())
        throw ExportError(
            cannotWrite(target),
            QStringLiteral("cannot create a file in %1: %2").arg(info.absolutePath(), file.errorString()));
    const QString path = file.fileName();
    file.close();
    return path;
}

QString writeTemporaryBeside(const QString& target, const QByteArray& bytes) {
    const QString temporary = reserveTemporaryBeside(target, QFileInfo(target).suffix());
    QFile file(temporary);
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() &&
                         file.flush();
    const QString reason = file.errorString();
    file.close();
    if (!written) {
        discardFile(temporary);
        throw ExportError(cannotWrite(target), QStringLiteral("cannot write %1: %2").arg(temporary, reason));
    }
    return temporary;
}

void discardFile(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

void moveIntoPlace(const QList<PendingFile>& files) {
    QList<Placed> placed;
    auto fail = [&](int from, const QString& target, const QString& detail) {
        undo(placed);
        for (int i = from; i < files.size(); ++i)
            discardFile(files[i].temporary);
        throw ExportError(cannotWrite(target), detail);
    };
    for (int i = 0; i < files.size(); ++i) {
        const PendingFile& file = files[i];
        QString setAside;
        if (QFileInfo::exists(file.target)) {
            QFile::setPermissions(file.temporary, QFile::permissions(file.target));
            setAside = reserveTemporaryBeside(file.target, QStringLiteral("old"));
            if (!renameOver(file.target, setAside)) {
                const QString reason = systemReason();
                discardFile(setAside);
                fail(i, file.target, QStringLiteral("cannot set %1 aside: %2").arg(file.target, reason));
            }
        } else {
            QFile::setPermissions(file.temporary, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                      QFile::ReadOther | QFile::ReadUser | QFile::WriteUser);
        }
        if (!renameOver(file.temporary, file.target)) {
            const QString reason = systemReason();
            if (!setAside.isEmpty())
                renameOver(setAside, file.target);
            fail(i, file.target, QStringLiteral("cannot move %1 into place: %2").arg(file.temporary, reason));
        }
        placed.append({file.target, setAside});
    }
    for (const Placed& p : placed)
        discardFile(p.setAside);
}

} // namespace exports
