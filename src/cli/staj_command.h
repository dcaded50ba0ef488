#pragma once

#include <QString>
#include <QTextStream>

class CliArgs;

// `veltron-cli export-staj --year Y --employer N [--out DIR] [--main PATH]`: the conversion files
// of the employer's people of the year, through the same engine as the conversion page's
// "Экпорт в DBF". --out is the folder of pers0001.dbf and TRSTA.DBF (else the settings' export
// folder); UPI.DBF goes to the conversion program's base folder of the settings. Prints the three
// paths; exit 0 written, 1 refused (the reason on standard error), 2 usage or database error.
int exportStajCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
