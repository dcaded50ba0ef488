/*
 * Runs the CLI on the arguments after the program name and flushes both streams before returning
 * its code.
 */
#include "cli/cli.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    const int code = runCli(app.arguments().mid(1), out, err);
    out.flush();
    err.flush();
    return code;
}
