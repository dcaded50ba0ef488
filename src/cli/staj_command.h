#pragma once

#include <QString>
#include <QTextStream>

class CliArgs;

// `veltron-cli export-staj --year Y --employer N [--out DIR] [--main PATH]`: the conversion files
// of the employer's people of the year, through the same engine as the conversion page's
// "Экпорт в DBF". --out is the folder of pers0001.dbf and TRSTA.DBF (else the conversion's own
// folder of the settings, "KONVERT" under the export folder); UPI.DBF goes to --base, else the
// conversion program's base folder of the settings. Prints the three paths, the people left out
// and every name shortened or cut ("warning: …"); exit 0 written, 1 written with someone left out,
// refused (the reason on standard error) or a database failure, 2 wrong command line.
int exportStajCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
