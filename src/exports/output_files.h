#pragma once

#include "exports/folder_lock.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>

// Output files are written under a temporary name in their target folder and moved into place
// only when complete, so an error or a kill leaves the previous files, never a cut one. A set of
// files (the several tables of one filing) moves together or not at all: the move is journalled
// first (move_journal.h), so that a writer killed between two renames leaves a journal that the
// next one to take the folder carries out. Every write holds its folders (FolderLock) from its
// first temporary to its last move.
namespace exports {

// Creates an empty file in the folder of `target` for writing it: hidden (".~<name>-XXXXXX"),
// unique, ending in ".<suffix>" (shapelib insists on the extension it writes). Being in the same
// folder makes the final move a rename, never a copy. The folder must be held (FolderLock) by
// this process: an unheld one is a fault of the caller (std::logic_error), since the next
// writer's recovery would take the file for a dead writer's. Throws ExportError when the folder
// cannot take a file.
QString reserveTemporaryBeside(const QString& target, const QString& suffix);

// The whole of `bytes` written to a new temporary beside `target` (see reserveTemporaryBeside,
// the suffix the target's own), flushed and closed: ready for moveIntoPlace. Throws ExportError,
// leaving no temporary behind.
QString writeTemporaryBeside(const QString& target, const QByteArray& bytes);

struct PendingFile {
    QString temporary; // complete, closed
    QString target;
};

// What a move waits on: a move whose files must stand only if the caller's unit of work commits
// says what that commit stores (`condition`, in the caller's words) and what is being written
// (`description`, for the clerk). Recovery then asks the caller's settle function (FolderLock).
struct MoveCondition {
    QString condition;
    QString description;
};

// A move of a set of temporaries onto their targets, journalled: created, it has synced the
// temporaries and written the journal, and nothing is moved yet; complete() moves them all; a
// move destroyed uncompleted removes the temporaries and the journal, leaving the earlier files.
// With a condition, a kill before complete() is settled by recovery asking whether the caller's
// unit committed; without one, a kill before complete() rolls back and one during it forward.
class PreparedMove {
public:
    // Throws ExportError (the temporaries are then gone); std::logic_error for a folder not held.
    explicit PreparedMove(const QList<PendingFile>& files, const MoveCondition& condition = {});
    PreparedMove(PreparedMove&&) noexcept;
    PreparedMove& operator=(PreparedMove&&) noexcept;
    ~PreparedMove();

    // Sets each earlier target aside, moves each temporary onto its target, then removes what was
    // set aside. A new file takes the permissions of the one it replaces (a shared export folder
    // stays readable). Throws ExportError: an unconditional move is then undone; a conditional
    // one, whose condition has committed, stays journalled for recovery to finish.
    void complete();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// PreparedMove(files).complete(): all or none, the temporaries gone afterwards either way.
void moveIntoPlace(const QList<PendingFile>& files);

// Removes a file and reports nothing: for temporaries on the way out of a failed export.
void discardFile(const QString& path);

} // namespace exports
