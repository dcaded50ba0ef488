#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli audit --year Y [--month M] [--employer N] [--main PATH]`: the payroll self-audit
// of a year (or one month of it) through the same engine as the button of the payroll page. Prints
// one line per finding (employee, month, check, figure, stored, expected) and the summary line
// "N employee-months checked, K findings"; exit 0 clean, 1 findings, 2 usage or database error.
int auditCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
