#pragma once

#include <QString>
#include <QTextStream>

// The years the program works in (its "Период" menu and the early per-period tables).
inline constexpr int kFirstDemoYear = 2003;
inline constexpr int kLastDemoYear = 2017;

struct DemoOptions {
    QString mainPath;
    int employees = 0;
    int year = 2012;
    unsigned seed = 1;
};

// Fills a created main database with a synthetic enterprise. Returns the exit code.
int runDemo(const DemoOptions& options, QTextStream& out, QTextStream& err);

class CliArgs;
// `veltron-cli demo`: the options into DemoOptions, then runDemo.
int demoCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
