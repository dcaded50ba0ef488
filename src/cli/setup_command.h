#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli create-db [--main PATH] [--kladr PATH]`: new databases (both at the configured
// paths when no path is given); never overwrites a file.
int createDbCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli setup`: the default settings when there are none, the databases at their
// configured paths when missing, and the spreadsheet templates in the forms folder; with
// --server, a workstation of a Firebird server instead (see server_setup.h).
int setupCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
