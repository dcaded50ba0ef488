/*
 * Records a multi-file move as a JSON journal so that a later process can finish or undo it. Each
 * journal or pointer file is written to a hidden temporary, synced and renamed into place. write
 * puts the pointers down before the journal; clear syncs every folder, then removes the journal
 * before the pointers. find follows a pointer to the journal, and carryOut decides a conditional
 * journal, renames in its direction and then clears it.
 */
#include "exports/move_journal.h"

#include "core/logs.h"
#include "exports/export_error.h"
#include "exports/file_ops.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryFile>

#include <cerrno>

namespace exports::journal {

namespace {

using fileops::renameOver;

const QString kJournalName = QStringLiteral(".veltron-moves");
const QString kPointerName = QStringLiteral(".veltron-moves.ref");

// An out-of-range value gives an empty name, which directionOf matches to no direction, so such a
// journal would later decode as unreadable.
QString directionName(Direction d) {
    switch (d) {
    case Direction::Forward:
        return QStringLiteral("forward");
    case Direction::Back:
        return QStringLiteral("back");
    case Direction::Conditional:
        return QStringLiteral("conditional");
    }
    return {};
}

// A missing "direction" key reads as an empty string and so also gives nullopt.
std::optional<Direction> directionOf(const QString& name) {
    for (Direction d : {Direction::Forward, Direction::Back, Direction::Conditional})
        if (directionName(d) == name)
            return d;
    return std::nullopt;
}

// An entry with nothing set aside stores an empty "setAside", which decode reads back as empty.
QByteArray encode(const Journal& j) {
    QJsonArray entries;
    for (const Entry& e : j.entries)
        entries.append(QJsonObject{{QStringLiteral("temporary"), e.temporary},
                                   {QStringLiteral("target"), e.target},
                                   {QStringLiteral("setAside"), e.setAside}});
    const QJsonObject o{{QStringLiteral("direction"), directionName(j.direction)},
                        {QStringLiteral("condition"), j.condition},
                        {QStringLiteral("description"), j.description},
                        {QStringLiteral("folders"), QJsonArray::fromStringList(j.folders)},
                        {QStringLiteral("entries"), entries}};
    return QJsonDocument(o).toJson();
}

// Malformed JSON gives an empty object, whose missing direction rejects it. An entry without a
// temporary or target also rejects the whole journal, as does an empty folder list. An empty entry
// list is accepted.
std::optional<Journal> decode(const QByteArray& bytes) {
    const QJsonObject o = QJsonDocument::fromJson(bytes).object();
    const std::optional<Direction> direction = directionOf(o.value(QStringLiteral("direction")).toString());
    if (!direction)
        return std::nullopt;
    Journal j;
    j.direction = *direction;
    j.condition = o.value(QStringLiteral("condition")).toString();
    j.description = o.value(QStringLiteral("description")).toString();
    for (const QJsonValue& f : o.value(QStringLiteral("folders")).toArray())
        j.folders.append(f.toString());
    for (const QJsonValue& v : o.value(QStringLiteral("entries")).toArray()) {
        const QJsonObject e = v.toObject();
        j.entries.append({e.value(QStringLiteral("temporary")).toString(), e.value(QStringLiteral("target")).toString(),
                          e.value(QStringLiteral("setAside")).toString()});
        if (j.entries.last().temporary.isEmpty() || j.entries.last().target.isEmpty())
            return std::nullopt;
    }
    if (j.folders.isEmpty())
        return std::nullopt;
    return j;
}

// nullopt only when the file cannot be opened; an empty file gives empty bytes, which decode then
// rejects.
std::optional<QByteArray> readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// Logs the error and returns it for the caller to throw. The system reason is appended only when
// systemReasonText gives text for it, for example when errno was never set.
ExportError cannotWriteJournal(const QString& folder, int reason, const QString& detail) {
    QString message =
        QStringLiteral("Не удалось записать журнал выгрузки в папку %1").arg(QDir::toNativeSeparators(folder));
    if (const QString why = systemReasonText(reason); !why.isEmpty())
        message += QStringLiteral(": ") + why;
    ExportError error(message, detail);
    WriteErrorLog(QString::fromUtf8(error.what()));
    return error;
}

// `bytes` under `path`, whole or not at all: written to a hidden temporary, synced, renamed.
void writeWhole(const QString& path, const QByteArray& bytes) {
    const QString folder = QFileInfo(path).absolutePath();
    QTemporaryFile file(QDir(folder).filePath(QStringLiteral(".~veltron-moves-XXXXXX.tmp")));
    file.setAutoRemove(false);
    // Cleared so that a failure which sets no errno reports 0 rather than an older error.
    errno = 0;
    if (!file.open()) {
        const int reason = errno;
        throw cannotWriteJournal(folder, reason, file.errorString());
    }
    const QString temporary = file.fileName();
    errno = 0;
    bool written = file.write(bytes) == bytes.size() && file.flush();
    // Taken before close(), which could overwrite errno.
    int reason = errno;
    file.close();
    if (written && !fileops::syncFile(temporary)) {
        written = false;
        reason = errno;
    }
    // If the write succeeded, the failure was the rename, so its errno replaces the reason.
    // Otherwise the write or sync reason is kept.
    if (!written || !renameOver(temporary, path)) {
        if (written)
            reason = errno;
        QFile::remove(temporary);
        throw cannotWriteJournal(folder, reason, QStringLiteral("cannot write %1").arg(path));
    }
    // Syncing the folder makes the rename itself durable.
    fileops::syncFolder(folder);
}

// Starts at index 1 because the first folder holds the journal, not a pointer.
void removePointers(const Journal& j) {
    for (qsizetype i = 1; i < j.folders.size(); ++i)
        QFile::remove(pointerPath(j.folders[i]));
}

ExportError cannotMove(const Entry& e, int reason, const QString& detail) {
    return writeFailure(e.target, reason, detail);
}

// Every temporary still there goes onto its target (which replaces an earlier file in one
// rename); the earlier files set aside are then removed.
void rollForward(const Journal& j) {
    // A temporary that is already gone was moved by an earlier, interrupted run, so a repeated
    // recovery skips it.
    for (const Entry& e : j.entries)
        if (QFileInfo::exists(e.temporary) && !renameOver(e.temporary, e.target)) {
            const int reason = errno;
            throw cannotMove(e, reason, QStringLiteral("cannot move %1 into place").arg(e.temporary));
        }
    // Set-aside files are removed only after every rename succeeded. If one throws, they and the
    // journal stay for the next attempt.
    for (const Entry& e : j.entries)
        if (!e.setAside.isEmpty())
            QFile::remove(e.setAside);
}

// The earlier files come back from where they were set aside, a target that had none and whose
// temporary was moved goes, and then the temporaries left go. Last file first, as they moved.
void rollBack(const Journal& j) {
    for (auto it = j.entries.crbegin(); it != j.entries.crend(); ++it) {
        // An entry with a set-aside name has its earlier file renamed back over the target, which
        // drops the new file in one step. If the set-aside file is gone, it was already restored.
        if (!it->setAside.isEmpty()) {
            if (QFileInfo::exists(it->setAside) && !renameOver(it->setAside, it->target)) {
                const int reason = errno;
                throw cannotMove(*it, reason, QStringLiteral("cannot put %1 back").arg(it->setAside));
            }
        } else if (!QFileInfo::exists(it->temporary)) {
            QFile::remove(it->target);
        }
    }
    for (const Entry& e : j.entries)
        QFile::remove(e.temporary);
}

} // namespace

QString journalPath(const QString& folder) {
    return QDir(folder).filePath(kJournalName);
}

QString pointerPath(const QString& folder) {
    return QDir(folder).filePath(kPointerName);
}

// Only checks that the files exist; nothing is parsed.
bool pending(const QString& folder) {
    return QFileInfo::exists(journalPath(folder)) || QFileInfo::exists(pointerPath(folder));
}

// The pointer records the journal's full path in the first folder. Because pointers come first, a
// journal that has its name always has its pointers. Any failure removes the pointers written so
// far, and writeWhole leaves no temporary of its own.
void write(const Journal& journal) {
    const QByteArray bytes = encode(journal);
    const QByteArray pointer =
        QJsonDocument(QJsonObject{{QStringLiteral("journal"), journalPath(journal.folders.first())}}).toJson();
    try {
        for (qsizetype i = 1; i < journal.folders.size(); ++i)
            writeWhole(pointerPath(journal.folders[i]), pointer);
        writeWhole(journalPath(journal.folders.first()), bytes);
    } catch (...) {
        removePointers(journal);
        throw;
    }
}

// Changes the caller's journal as well as the file, so later steps act in the new direction.
void redirect(Journal& journal, Direction direction) {
    journal.direction = direction;
    writeWhole(journalPath(journal.folders.first()), encode(journal));
}

// Taken by value, so deciding a conditional journal changes only this copy. If settle throws, the
// journal stays conditional on disk. An unreadable journal from find has no entries and the
// Forward direction, so it is only cleared.
void carryOut(Journal journal, const Settle& settle) {
    if (journal.direction == Direction::Conditional) {
        if (!settle)
            throw ExportError(
                QStringLiteral("В папке %1 не завершена выгрузка (%2); её завершит та же выгрузка при следующем запуске")
                    .arg(QDir::toNativeSeparators(journal.folders.first()), journal.description),
                QStringLiteral("a conditional move waits on: %1").arg(journal.condition));
        redirect(journal, settle(journal.condition) ? Direction::Forward : Direction::Back);
    }
    if (journal.direction == Direction::Forward)
        rollForward(journal);
    else
        rollBack(journal);
    clear(journal);
}

std::optional<Journal> find(const QString& folder) {
    QString path = journalPath(folder);
    // The journal file takes precedence over a pointer in the same folder.
    if (!QFileInfo::exists(path)) {
        const std::optional<QByteArray> pointer = readAll(pointerPath(folder));
        if (!pointer)
            return std::nullopt;
        path = QJsonDocument::fromJson(*pointer).object().value(QStringLiteral("journal")).toString();
        // A pointer outliving its journal: the set it belonged to was finished or never began.
        if (path.isEmpty() || !QFileInfo::exists(path))
            return std::nullopt;
    }
    const std::optional<QByteArray> bytes = readAll(path);
    if (bytes)
        if (std::optional<Journal> j = decode(*bytes))
            return j;
    // The unreadable journal lists only its own folder, so clearing it removes that journal file
    // and no pointers.
    Journal unreadable;
    unreadable.folders = QStringList{QFileInfo(path).absolutePath()};
    return unreadable;
}

void clear(const Journal& journal) {
    // The renames must be on disk before the journal that could redo them is gone.
    for (const QString& folder : journal.folders)
        fileops::syncFolder(folder);
    // The journal goes before the pointers, so a pointer left by a kill here leads find to a
    // missing path and is treated as nothing pending.
    QFile::remove(journalPath(journal.folders.first()));
    removePointers(journal);
}

} // namespace exports::journal
