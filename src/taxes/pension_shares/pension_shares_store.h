#pragma once

#include "taxes/pension_shares/pension_shares.h"

#include <QString>

#include <vector>

class TDM;
class UnitOfWork;

// The SQL of the pension-contribution shares: the transferred sums of SPR_PFR_VZ and the accrued
// contributions of the monthly ESN rows. Every read carries the year and the employer; a NULL
// contribution column counts as 0.
namespace pfrshares {

// The twelve months of a year and employer; a month without a row reads as 0.
YearTransfers readTransfers(TDM& dm, int year, int employer);

// Replaces the year's twelve rows of the employer (delete, then one insert per month) inside the
// caller's unit: a failure leaves the rows as they were. Other years and employers stay.
void writeTransfers(UnitOfWork& unit, int year, int employer, const YearTransfers& transfers);

// The same as a unit of its own; a failure is rolled back, reported and logged. Returns whether
// it committed.
bool saveTransfers(TDM& dm, int year, int employer, const YearTransfers& transfers);

// The employer's accrued totals of each month of the year, over all its ESN rows.
YearAccrued readAccruedTotals(TDM& dm, int year, int employer);

// An employee of the year's list with the accrued contributions of each month and the pay of
// September to November (who counts in the accrued-amounts report).
struct PersonAccrued {
    int idn = 0;
    QString fio; // surname, first name, patronymic, each trimmed, single blanks
    YearAccrued months{};
    Money autumnPay; // VSEGO of September, October and November
};

// Every employee of the year's list of the employer (the per-year view, made for the read when
// missing), in the list's order (surname, first name, patronymic), whatever brigade the main
// window's list is narrowed to. Throws fb::DbError.
std::vector<PersonAccrued> readYearAccruals(TDM& dm, int year, int employer);

} // namespace pfrshares
