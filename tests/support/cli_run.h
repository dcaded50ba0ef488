#pragma once

#include "cli/cli.h"

#include <QStringList>
#include <QTextStream>

// One run of veltron-cli in the test's process: its exit code and what it printed.
struct CliRun {
    int code;
    QString out, err;
};

inline CliRun runCliWith(const QStringList& args) {
    CliRun run;
    QTextStream out(&run.out), err(&run.err);
    run.code = runCli(args, out, err);
    out.flush();
    err.flush();
    return run;
}
