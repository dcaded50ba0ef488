#pragma once

#include <QTextStream>

class CliArgs;

// `veltron-cli recalc-esn --year Y --month M --employer N [--main PATH]`: the month's social-tax
// recalculation of one employer, through the same code as the service menu's "Пересчет ЕСН"
// (one transaction: the whole month or nothing). Exit 0 done, 1 refused (closed month, a missing
// rate row), 2 usage or database error.
int recalcEsnCommand(const CliArgs& args, QTextStream& out, QTextStream& err);

// `veltron-cli esn-summary --year Y --period ENTRY --employer N [--forms DIR] [--out DIR] [--pdf]
// [--main PATH]`: the summary form "свод есн" of a report period (an entry of the page's period
// list: "март", "I квартал", "весьгод" …) with the totals the page shows for it.
int esnSummaryCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
