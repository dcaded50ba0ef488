#pragma once

class TDM;

namespace synth {

// Up to 2005 the monthly social-tax sums of an employer live in tables of their own
// (ESN<year>_<month>_<employer>, one row per employee), which the payroll page, the social-tax
// card and the period totals read for those years. The salary card posts into ESN whatever the
// year; a demo of such a year copies each posted month into its table as well (the table made
// when missing), the pension-contribution base (OBLAG_PFR) filled from the month's amounts.
inline constexpr int kLastYearOfMonthTables = 2005;

// Returns the number of tables written; none for a later year.
int writeMonthTables(TDM& dm, int year);

} // namespace synth
