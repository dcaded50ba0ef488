#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// The journal of one move of several temporaries onto their targets. Renames are atomic one file
// at a time only; a set of files becomes atomic by writing down, before the first rename, every
// temporary, its target and the name the earlier target is set aside under. A writer killed
// between two renames leaves the journal, and whoever next takes the folder (folder_lock.h) reads
// it and finishes the moves (or undoes them), so that readers only ever see one whole set.
//
// The journal sits in the folder of the first target as ".veltron-moves"; every other folder of
// the set holds a pointer to it (".veltron-moves.ref"), so that recovery starting from any of them
// finds it. Each step of a recovery checks what is on disk before acting, so a recovery killed in
// turn is recovered again.
namespace exports::journal {

struct Entry {
    QString temporary;
    QString target;
    QString setAside; // where the earlier target goes while the set moves; empty when there was none
};

enum class Direction {
    Forward,     // finish the moves
    Back,        // undo them: a move failed in the writer
    Conditional, // forward only if the writer's unit of work committed: `condition` tells what it stored
};

struct Journal {
    Direction direction = Direction::Forward;
    QString condition;   // Conditional: what the caller's commit stores, in the caller's words
    QString description; // Conditional: what was being written, for the clerk while it is undecided
    QList<Entry> entries;
    QStringList folders; // canonical; the journal lives in the first, pointers in the others
};

// Decides a conditional journal: true when what `condition` names was committed. Throws when it
// cannot tell (the database is out of reach).
using Settle = std::function<bool(const QString& condition)>;

QString journalPath(const QString& folder);
QString pointerPath(const QString& folder);
// Whether a journal or a pointer stands in the folder; for readers, which recover only then.
bool pending(const QString& folder);

// Writes the pointers and then the journal, each complete and synced before it takes its name:
// once the journal has its name it is whole, and before that nothing was renamed. Throws
// ExportError, leaving nothing behind.
void write(const Journal& journal);
// Replaces the journal with one of another direction, atomically.
void redirect(Journal& journal, Direction direction);
// Carries the journal out in its direction, then removes it and its pointers. A Conditional one is
// first decided by `settle` and rewritten as Forward or Back; without `settle` it stays and
// ExportError says what waits. Throws ExportError when a rename fails; the journal then stays.
void carryOut(Journal journal, const Settle& settle);

// The journal that the journal file or the pointer in `folder` leads to, if any. An unreadable
// journal is reported as one with no entries (nothing of it can be done but clearing it away).
std::optional<Journal> find(const QString& folder);
// Removes the journal of `journal` and the pointers (the folders synced first), leaving every
// file as it is.
void clear(const Journal& journal);

} // namespace exports::journal
