#pragma once

#include <QStringList>
#include <QTextStream>

// veltron-cli: the batch side of the program. Returns the process exit code:
// 0 done, 1 failed, 2 bad arguments (after a usage message).
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

