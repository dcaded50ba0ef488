#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Output files are written under a temporary name in their target folder and moved into place
// only when complete, so an error or a kill leaves the previous files, never a cut one. A set of
// files (the several tables of one filing) moves together or not at all.
namespace exports {

// Creates an empty file in the folder of `target` for writing it: hidden (".~<name>-XXXXXX"),
// unique, ending in ".<suffix>" (shapelib insists on the extension it writes). Being in the same
// folder makes the final move a rename, never a copy. Throws ExportError when the folder cannot
// take a file.
QString reserveTemporaryBeside(const QString& target, const QString& suffix);

// The whole of `bytes` written to a new temporary beside `target` (see reserveTemporaryBeside,
// the suffix the target's own), flushed and closed: ready for moveIntoPlace. Throws ExportError,
// leaving no temporary behind.
QString writeTemporaryBeside(const QString& target, const QByteArray& bytes);

struct PendingFile {
    QString temporary; // complete, closed
    QString target;
};

// Moves each temporary onto its target, all or none. Targets that exist are first set aside and
// are put back when a later move fails; they are removed only once every file is in place. A new
// file takes the permissions of the one it replaces (a shared export folder stays readable).
// Throws ExportError; the temporaries are gone afterwards either way.
void moveIntoPlace(const QList<PendingFile>& files);

// Removes a file and reports nothing: for temporaries on the way out of a failed export.
void discardFile(const QString& path);

} // namespace exports
