#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli export-ndfl --year Y --employer N [--layout 2005|2006|2012] [--gni CODE] [--out DIR]
// [--main PATH]`: the export to "Налогоплательщик ЮЛ" through the same engine as the tab "Отчет в
// ГНИ", in the year's layout unless --layout names another, into --out (else the settings' export
// folder). Prints the paths, the counts and the texts cut to their fields; exit 0 written, 1
// refused (the reason on standard error), 2 usage or database error.
int exportNdflCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli ndfl2 --year Y --employer N [--idn I] [--month M] [--pdf] [--forms DIR] [--main PATH]`:
// the 2-НДФЛ certificate of one employee (--idn) or of every employee with income of the year and
// employer, saved in the forms folder's "2-НДФЛ" (the file name carries --month, 12 unless given);
// --pdf also converts each to PDF beside it. Prints the paths; exit 0 saved, 1 refused or the
// conversion failed, 2 usage or database error.
int ndfl2Command(const CliArgs& args, QTextStream& out, QTextStream& err);
