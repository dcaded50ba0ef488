#pragma once

#include "core/money.h"

#include <QString>

#include <array>
#include <vector>

// The pension contributions the employer transferred to the fund in a year, spread over the
// employees in proportion to what their monthly social-tax rows accrued.
namespace pfrshares {

// What was transferred in one month (SPR_PFR_VZ): the insurance part and the funded part.
struct MonthTransfer {
    Money str; // STR
    Money nak; // NAK
};
using YearTransfers = std::array<MonthTransfer, 12>; // January first

// What the monthly rows accrued in one month: the insurance part of age groups 1 and 2
// (S14 + S12) and the funded part of group 2 (N2).
struct MonthAccrued {
    Money insurance;
    Money funded;
};
using YearAccrued = std::array<MonthAccrued, 12>;

// The share of a month: what was transferred over what was accrued. Nothing transferred (or a
// negative sum), or nothing accrued, gives 0, so the month's amounts all print as 0.
double shareOf(Money transferred, Money accrued);

struct MonthShares {
    std::array<double, 12> insurance{};
    std::array<double, 12> funded{};
};
MonthShares monthShares(const YearTransfers& transferred, const YearAccrued& accrued);

// An employee's amount of a month as the proportional report prints it.
Money sharedAmount(Money accrued, double share);

// The report's columns (0-based): month m (1..12) has its insurance amount in column 2m + 11
// (January N) and its funded amount beside it.
inline int insuranceColumn(int month) { return 2 * month + 11; }
inline int fundedColumn(int month) { return 2 * month + 12; }

// The formula cells of an employee's row `rowNumber` (the spreadsheet's row number, from 1):
// half-years in B to E, quarters in F to M, the year in AM and AN of the proportional report, in
// AL and AM of the accrued-amounts report.
struct FormulaCell {
    int column;
    QString formula;
};
std::vector<FormulaCell> rowFormulas(int rowNumber, bool accruedReport);

} // namespace pfrshares
