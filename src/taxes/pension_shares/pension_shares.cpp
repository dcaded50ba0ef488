/*
 * Computes the monthly share of transferred over accrued pension contributions for each part,
 * applies a share to an employee's amount, and builds the spreadsheet formulas that total each
 * employee row by quarter, half-year and year.
 */
#include "taxes/pension_shares/pension_shares.h"

namespace pfrshares {

double shareOf(Money transferred, Money accrued) {
    if (transferred <= Money() || accrued.isZero())
        return 0.0;
    // The ratio of Money units does not depend on the unit's scale. For example, 500.00
    // transferred against 1000.00 accrued gives 0.5.
    return double(transferred.units()) / double(accrued.units());
}

MonthShares monthShares(const YearTransfers& transferred, const YearAccrued& accrued) {
    MonthShares s;
    for (size_t m = 0; m < 12; ++m) {
        s.insurance[m] = shareOf(transferred[m].str, accrued[m].insurance);
        s.funded[m] = shareOf(transferred[m].nak, accrued[m].funded);
    }
    return s;
}

Money sharedAmount(Money accrued, double share) {
    return accrued.times(share);
}

std::vector<FormulaCell> rowFormulas(int rowNumber, bool accruedReport) {
    const QString n = QString::number(rowNumber);
    // For row 4, the column list {"F", "H"} gives "=F4+H4".
    const auto sum = [&n](std::initializer_list<const char*> columns) {
        QString f = QStringLiteral("=");
        bool first = true;
        for (const char* c : columns) {
            if (!first)
                f += u'+';
            f += QString::fromLatin1(c) + n;
            first = false;
        }
        return f;
    };
    // Columns 1 to 12 (B to M) receive the half-year and quarter totals of the month columns from
    // F onwards.
    std::vector<FormulaCell> cells = {
        {1, sum({"F", "H"})},          {2, sum({"G", "I"})},          {3, sum({"J", "L"})},
        {4, sum({"K", "M"})},          {5, sum({"N", "P", "R"})},     {6, sum({"O", "Q", "S"})},
        {7, sum({"T", "V", "X"})},     {8, sum({"U", "W", "Y"})},     {9, sum({"Z", "AB", "AD"})},
        {10, sum({"AA", "AC", "AE"})}, {11, sum({"AF", "AH", "AJ"})}, {12, sum({"AG", "AI", "AK"})},
    };
    // Column 37 is AL and 38 is AM, so the year totals sit in AL and AM of the accrued report and
    // in AM and AN of the proportional one.
    const int yearColumn = accruedReport ? 37 : 38;
    cells.push_back({yearColumn, sum({"B", "D"})});
    cells.push_back({yearColumn + 1, sum({"C", "E"})});
    return cells;
}

} // namespace pfrshares
