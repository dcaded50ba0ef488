#pragma once

#include "data/period_totals.h"
#include "data/working_period.h"

#include <optional>

class TDM;

// The database side of the social-tax page's period totals.

// Which age-group deductions a month is read with: the month totals leave the compensation for
// unused leave out, the range totals count it.
enum class KompInDeductions { No, Yes };

// One month of one employer. Up to 2005 the sums come from the month's own table
// ESN<year>_<month>_<employer> (a month without its table counts as zero); from 2006 from ESN.
MonthFigures readMonthFigures(TDM& dm, int year, int month, int employer, KompInDeductions komp);

// The totals of a report period: each month read and added up.
PeriodTotals periodTotals(TDM& dm, int year, int employer, const ReportPeriod& period);

// The choice of an entry of `ComboPer`: its totals, or nothing after the message that the
// arbitrary period is not available.
std::optional<PeriodTotals> periodTotalsForEntry(TDM& dm, const QString& entry, int year, int employer);
