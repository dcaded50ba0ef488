#pragma once

#include "exports/move_journal.h"

#include <QString>
#include <QStringList>

// One writer at a time in an output folder. A write holds its folders from its first temporary
// to its last move, through a lock file in each (".veltron.lock", QLockFile: a lock whose process
// is gone is taken over). Whoever takes a folder first recovers it: the move journal a killed
// writer left is carried out (move_journal.h), and the hidden temporaries (".~…") it left are
// removed: no live writer can own them, since every writer holds the folder while it has any.
//
// Folders are known by their canonical path, so two spellings of one folder are one lock. Within
// one process the hold is shared (a set of tables of one folder, each table's writer holding it)
// and released with the last holder. Several folders are taken in one order, so that two writers
// of the same folders never wait on each other; when a journal found in one names another folder,
// all are released and taken again with that one too.
//
//   exports::FolderLock held(outDir);            // waits for another writer, then recovers
//   ... reserveTemporaryBeside / moveIntoPlace ...
namespace exports {

class FolderLock {
public:
    // Throws ExportError when a folder is missing, cannot take the lock file, stays held by another
    // writer beyond the wait, or cannot be recovered (`settle` decides a conditional move; without
    // it such a folder is refused).
    explicit FolderLock(const QStringList& folders, const journal::Settle& settle = {});
    explicit FolderLock(const QString& folder, const journal::Settle& settle = {});
    FolderLock(FolderLock&& other) noexcept;
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    void release();

private:
    QStringList m_held; // canonical paths
};

// Whether this process holds the folder (canonical or not) now.
bool holdsFolder(const QString& folder);

// For a reader of an output folder: a move a killed writer left half done is finished first, so
// that what is read is one whole set. Only when a journal stands there, so that a read-only
// folder with nothing pending is read without a lock. Throws ExportError as FolderLock does.
void settleBeforeReading(const QString& folder, const journal::Settle& settle = {});

} // namespace exports
