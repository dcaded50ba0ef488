#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli export-pfr --year Y --period h1|h2|q1|q2|q3|q4 --format 4|5|6-4|2014
// [--whole-year] --employer N [--out DIR] [--main PATH]`: the pension fund's personified report
// through the same engine as the tab "Отчет в ПФР", into --out (else the settings' export
// folder). Prints the paths, the totals and the employees left out; exit 0 written, 1 written
// with employees whose data need mending (no number, no address, a value too wide) or refused
// (the reason on standard error), 2 usage or database error.
int exportPfrCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
