#pragma once

#include "app/session.h"
#include "data/money.h"

class TDM;

// The income tax to withhold in month `month`: the tax on the year's taxable income up to and
// including this month's `current` amount, less what was withheld in the earlier months.
// The earlier months come from the employee's ESN rows (a month without a row adds nothing);
// the taxable total and the tax are truncated to whole roubles. `rate` is in percent (13).
// The result is negative when more was withheld than the year's tax.
Money YearToDateIncomeTax(TDM& dm, int idn, int year, int month, double rate, Money current,
                          int employer = session().CurrOrg);
