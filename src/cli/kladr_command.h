#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli kladr-import --dir DIR [--kladr PATH]`: loads the classifier's distribution files
// KLADR.DBF and STREET.DBF of DIR into the classifier database (the configured one, else PATH)
// and rebuilds its lookup tables, as one unit, through the same engine as the menu's "Импорт
// КЛАДР". Prints the rows of each table; exit 0 done, 1 refused (nothing changed), 2 usage.
int kladrImportCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli kladr-generate --out DIR [--places N] [--streets N]`: a synthetic classifier of
// about that size in the distribution files' layout (deterministic), for tests and benchmarks.
int kladrGenerateCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
