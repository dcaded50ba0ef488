#pragma once

#include "core/db_settings.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace backup {

// Firebird's own backup utility, run as a child process with an argument list (never a shell
// line). A separate process keeps a damaged backup file from taking the program down while it is
// read, and writes the backup of a server database ("host:path") on this machine.

// The gbak of this machine: on the PATH, else in Firebird's usual folders; empty when missing.
QString gbakProgram();

// What one run of gbak reported.
struct GbakRun {
    bool ok = false;   // started, ended normally with status 0
    QString error;     // why not: gbak's own error lines, or that it could not start
    QStringList lines; // every line it printed, without the "gbak:" prefix
};

// Called with every line gbak prints, and with a null text about ten times a second while it
// works silently, so that a window can repaint.
using LineHandler = std::function<void(const QString& line)>;

// Runs gbak with `arguments` and waits for it. The account goes in its environment (ISC_USER,
// ISC_PASSWORD), where other users of the machine cannot read it, not on its command line.
GbakRun runGbak(const QStringList& arguments, const DbCredentials& credentials,
                const LineHandler& onLine = {});

} // namespace backup
