#include "exports/output_files.h"

#include "exports/export_error.h"
#include "exports/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

namespace exports {

namespace {

using fileops::renameOver;

void requireHeld(const QString& folder) {
    if (!holdsFolder(folder))
        throw std::logic_error("an output file is written into a folder not held by a FolderLock: " +
                               folder.toStdString());
}

// The path by the folder's canonical name, which any process resolves the same way (a journal
// is read by another process, from another working folder).
QString absoluteIn(const QString& canonicalFolder, const QString& path) {
    return QDir(canonicalFolder).filePath(QFileInfo(path).fileName());
}

} // namespace

QString reserveTemporaryBeside(const QString& target, const QString& suffix) {
    const QFileInfo info(target);
    requireHeld(info.absolutePath());
    QTemporaryFile file(
        info.dir().filePath(QStringLiteral(".~%1-XXXXXX.%2").arg(info.completeBaseName(), suffix)));
    file.setAutoRemove(false);
    errno = 0;
    if (!file.open()) {
        const int reason = errno;
        throw writeFailure(target, reason,
                           QStringLiteral("cannot create a file in %1: %2").arg(info.absolutePath(), file.errorString()));
    }
    const QString path = file.fileName();
    file.close();
    return path;
}

QString writeTemporaryBeside(const QString& target, const QByteArray& bytes) {
    const QString temporary = reserveTemporaryBeside(target, QFileInfo(target).suffix());
    // Plain system calls, so that the system's reason for a failed write (a full disk) is known.
    int reason = 0;
    const int fd = ::open(QFile::encodeName(temporary).constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (fd < 0) {
        reason = errno;
    } else {
        for (qsizetype done = 0; done < bytes.size() && reason == 0;) {
            const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
            if (n > 0)
                done += n;
            else if (n < 0 && errno != EINTR)
                reason = errno;
        }
        if (::close(fd) != 0 && reason == 0)
            reason = errno;
    }
    if (reason != 0) {
        discardFile(temporary);
        throw writeFailure(target, reason, QStringLiteral("cannot write %1").arg(temporary));
    }
    return temporary;
}

void discardFile(const QString& path) {
    if (!path.isEmpty())
        QFile::remove(path);
}

struct PreparedMove::State {
    journal::Journal journal;
    bool conditional = false;
    bool journalled = false; // the journal is on disk
    bool done = false;       // completed, or left to recovery: the destructor leaves it alone

    void discardAll() {
        if (journalled)
            journal::clear(journal);
        for (const journal::Entry& e : journal.entries)
            discardFile(e.temporary);
        done = true;
    }

    // Writes the journal, the earlier targets getting their set-aside names now, when it is known
    // which exist. Nothing else writes into a held folder, so a name free now stays free.
    void writeJournal() {
        for (journal::Entry& e : journal.entries) {
            e.setAside.clear();
            if (!QFileInfo::exists(e.target))
                continue;
            e.setAside = reserveTemporaryBeside(e.target, QStringLiteral("old"));
            QFile::remove(e.setAside); // only the name: an empty file there would be put back
        }
        journal::write(journal);
        journalled = true;
    }
};

PreparedMove::PreparedMove(const QList<PendingFile>& files, const MoveCondition& condition)
    : m_state(std::make_unique<State>()) {
    State& s = *m_state;
    s.conditional = !condition.condition.isEmpty();
    for (const PendingFile& f : files)
        s.journal.entries.append({f.temporary, f.target, {}});
    try {
        for (journal::Entry& e : s.journal.entries) {
            const QString folder = QFileInfo(e.target).absolutePath();
            requireHeld(folder);
            const QString canonical = QFileInfo(folder).canonicalFilePath();
            e.target = absoluteIn(canonical, e.target);
            e.temporary = absoluteIn(canonical, e.temporary);
            if (!s.journal.folders.contains(canonical))
                s.journal.folders.append(canonical);
            // Only a file is replaced: a folder of that name would be set aside with all it holds.
            if (QFileInfo(e.target).exists() && !QFileInfo(e.target).isFile())
                throw ExportError(cannotWriteFileText(e.target), QStringLiteral("%1 is no file").arg(e.target));
            // A new file takes the permissions of the one it replaces (a shared export folder
            // stays readable); set now, so that a move finished by recovery carries them too.
            QFile::setPermissions(e.temporary, QFileInfo::exists(e.target)
                                                   ? QFile::permissions(e.target)
                                                   : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                         QFile::ReadOther | QFile::ReadUser | QFile::WriteUser);
            // The data must be on disk before a journal can send its name over the earlier file.
            if (!fileops::syncFile(e.temporary)) {
                const int reason = errno;
                throw writeFailure(e.target, reason, QStringLiteral("cannot sync %1").arg(e.temporary));
            }
        }
        if (s.conditional && !s.journal.entries.isEmpty()) {
            s.journal.direction = journal::Direction::Conditional;
            s.journal.condition = condition.condition;
            s.journal.description = condition.description;
            s.writeJournal();
        }
    } catch (...) {
        s.discardAll();
        throw;
    }
}

PreparedMove::PreparedMove(PreparedMove&&) noexcept = default;
PreparedMove& PreparedMove::operator=(PreparedMove&&) noexcept = default;

PreparedMove::~PreparedMove() {
    if (m_state && !m_state->done)
        m_state->discardAll();
}

void PreparedMove::complete() {
    State& s = *m_state;
    if (s.done)
        return;
    if (s.journal.entries.isEmpty()) {
        s.done = true;
        return;
    }
    if (s.conditional) {
        // The condition has committed: from here on the files must stand, whatever happens.
        s.done = true;
        journal::redirect(s.journal, journal::Direction::Forward);
    } else {
        try {
            s.writeJournal();
        } catch (...) {
            s.discardAll();
            throw;
        }
        s.done = true;
    }
    for (const journal::Entry& e : s.journal.entries) {
        QString failure;
        int reason = 0;
        if (!e.setAside.isEmpty() && !renameOver(e.target, e.setAside)) {
            reason = errno;
            failure = QStringLiteral("cannot set %1 aside").arg(e.target);
        } else if (!renameOver(e.temporary, e.target)) {
            reason = errno;
            failure = QStringLiteral("cannot move %1 into place").arg(e.temporary);
        }
        if (failure.isEmpty())
            continue;
        const ExportError error = writeFailure(e.target, reason, failure);
        if (s.conditional)
            throw ExportError(error.message() +
                                  QStringLiteral("; выгрузка сохранена и будет завершена при следующем запуске"),
                              error.detail());
        journal::redirect(s.journal, journal::Direction::Back);
        journal::carryOut(s.journal, {});
        throw error;
    }
    // Every file is in place: what is left is the journal's own forward end, removing the earlier
    // files set aside and then the journal.
    journal::carryOut(s.journal, {});
}

void moveIntoPlace(const QList<PendingFile>& files) {
    PreparedMove(files).complete();
}

} // namespace exports
