#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli export-ndfl --year Y --employer N [--layout 2005|2006|2012] [--gni CODE] [--out DIR]
// [--main PATH]`: the export to "Налогоплательщик ЮЛ" through the same engine as the tab "Отчет в
// ГНИ", in the year's layout unless --layout names another, into --out (else the settings' export
// folder). Prints the paths, the counts and the texts cut to their fields; exit 0 written, 1
// refused (the reason on standard error), 2 usage or database error.
int exportNdflCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
