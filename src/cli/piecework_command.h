#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli piecework-recalc`: the month's piece-work recalculation of one employer, through
// the same code as the service menu's items ("--what pay" reprices the output and carries it into
// the salary cards, "bonuses" computes the bonuses and norm hours, "both" one after the other).
int pieceworkRecalcCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli piecework-report --kind card|article|grid`: the piece-worker's pay card (--idn N), the
// report by article or the employee-by-article grid (--brigade N) of a month, from the templates of the forms folder into --out (else the
// forms folder); --pdf also writes the PDF beside it.
int pieceworkReportCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
