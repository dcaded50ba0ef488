#pragma once

#include <QStringList>
#include <QTextStream>

// veltron-cli: the batch side of the program. Returns the process exit code:
// 0 done, 1 finished with failures or refusals (a database or disk failure too), 2 wrong command
// line (after a usage message).
int runCli(const QStringList& arguments, QTextStream& out, QTextStream& err);

