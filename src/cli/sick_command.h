#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli sick-sheet --idn I --date DD.MM.YYYY [--year Y] [--employer N] [--pdf] [--forms DIR]
// [--main PATH]`: the sick-leave calculation sheet of an employee as the button "Расчет Б/л" makes
// it, dated --date, for the working year --year (else the year of --date), saved in the forms
// folder's "Справки"; --pdf also converts it. Prints the paths; exit 0 saved, 1 refused or the
// conversion failed, 2 usage or database error.
int sickSheetCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli dismissal --idn I --year Y --month M [--kind u1|u2] [--employer N] [--date DD.MM.YYYY]
// [--pdf] [--forms DIR] [--main PATH]`: the dismissal certificates of an employee as the buttons
// "Справка У-1" (u1, ordinary) and "Справка У-2" (u2, closing of the enterprise) make them; both
// unless --kind names one. Prints the paths; exit 0 saved, 1 refused or the conversion failed,
// 2 usage or database error.
int dismissalCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
