#pragma once

#include "core/money.h"
#include "taxes/income_tax.h"

#include <optional>

class TDM;

// Reads of one employee's monthly social-tax rows (ESN) that the salary card and the monthly
// social-tax window share. From 2006 the rows live in ESN keyed by IDN, GOD, MES, RABOTODAT; up
// to 2005 in one table per month and employer, esn<year>_<month>_<employer>, keyed by IDN.

// The amount columns of one month's row.
struct EsnMonthAmounts {
    Money Vsego, Boln, Pos15, Pos3, Rod, Srok, Komp, Vihod, Mat, Pens, Death, Travm;
    int DaysBoln = 0, DaysNoZp = 0, D_B = 0, D_O = 0;
    Money S_B, S_O, Dogovor, Boln2day, DopVih;
    DeductionAmounts deductions{}; // C103 … C125 in kDeductionCodes order; zero for years up to 2005
};

// The month's row; nothing when there is none (a per-month table that was never created counts
// as no row). Throws fb::DbError.
std::optional<EsnMonthAmounts> readEsnMonth(TDM& dm, int idn, int year, int month, int employer);

// The sums of months 1 … month − 1 of the year (all zero for January or without rows).
struct EsnYearToDate {
    Money Vsego, Boln, Pos15, Pos3, Rod, Srok, Komp, Vihod, Mat, Pens, Death, Travm, Boln2day;
};
EsnYearToDate readEsnEarlierMonths(TDM& dm, int idn, int year, int month, int employer);

// The previous month's deductions (December of the previous year for January), proposed for a
// month that has no row yet; zeros when that month has none either.
DeductionAmounts readPreviousMonthDeductions(TDM& dm, int idn, int year, int month, int employer);

// What a card of one month reads of the employee's ESN rows: the month's row, the sums of the
// earlier months, the earlier months as the cumulative income tax counts them and the previous
// month's deductions. The same as readEsnMonth, readEsnEarlierMonths, readEarlierMonths and
// readPreviousMonthDeductions, read from 2006 on in one query.
struct EsnMonthContext {
    std::optional<EsnMonthAmounts> month;
    EsnYearToDate earlier;
    EarlierMonths earlierTax;
    DeductionAmounts previousDeductions{};
};
EsnMonthContext readEsnMonthContext(TDM& dm, int idn, int year, int month, int employer);
