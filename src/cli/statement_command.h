#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli statement --kind full|paysheets|timesheet|grouping|health|no2|no3|summary --year Y --month M --employer N
// [--brigade B] [--pdf] [--forms DIR] [--out DIR] [--main PATH]`: the payroll statements through the
// same engine as the pages' buttons. --brigade is the brigade's "№" as the brigade list shows it
// (numbered within the employer). The full form without --brigade is the statement of all
// brigades; the other forms but the grouping and the summary need --brigade. Prints the paths;
// exit 0 saved, 1 refused or the conversion failed, 2 usage or database error.
int statementCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
