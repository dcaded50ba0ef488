#pragma once

#include <QString>

// The few system calls the output-file layer needs beyond QFile: a rename that replaces its
// target, and syncing a file or a folder to disk so that what a journal says has happened really
// has, even after a power cut.
namespace exports::fileops {

// rename(2) replaces an existing target in one step; QFile::rename refuses to.
bool renameOver(const QString& from, const QString& to);
// fsync of the file; false when it cannot be opened or synced.
bool syncFile(const QString& path);
// fsync of the folder, which makes the names created or renamed in it durable.
bool syncFolder(const QString& folder);
// strerror of the last failed call.
QString systemReason();

} // namespace exports::fileops
