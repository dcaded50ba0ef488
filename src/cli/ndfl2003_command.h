#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli export-ndfl --layout 2003`: sp2003.dbf of the year's register of 2003 for one
// employer, into --out (else the export folder), through the same code as the administrator's
// button "Импорт". Exit 0 written, 1 nothing to write or refused (printed), 2 usage or database error.
int exportNdfl2003Command(const CliArgs& args, QTextStream& out, QTextStream& err);
