#pragma once

#include "core/session.h"
#include "taxes/income_tax.h"

#include <QMap>
#include <QString>

#include <unordered_map>

class TDM;
class UnitOfWork;

// A month's tax base as an expression over an ESN row: the gross less the non-taxable kinds and
// the deductions. Every read of the base uses it, so that they compute it alike.
inline const QString kEsnMonthTaxBase = QStringLiteral(
    "(Vsego-Pos15-Pos3-Rod-Srok-Vihod-Mat-Death-Travm-c103-c108-c109-c110-c111-c114-c115-c116-c117-c118-c119-"
    "c120-c121-c122-c123-c124-c125)");

// The earlier months (1 … month − 1) of one employee's year from ESN, one row per month as the
// cumulative tax reads them. A month without a row adds nothing.
EarlierMonths readEarlierMonths(TDM& dm, int idn, int year, int month, int employer);

// The same for every employee of the employer at once: one query per earlier month. Employees
// with no earlier row are absent (they count as nothing).
std::unordered_map<int, EarlierMonths> readEarlierMonthsOfAll(TDM& dm, int year, int month, int employer);

// Replaces the employee's ND_DOXN row of the year, month, income code and employer and appends
// it, with the time of writing and the computer name, to ND_DOXN_LOG: one unit of work.
// `computedTax` is the text the salary card shows ("0 р." or whole roubles), `withheld` the tax
// really withheld (stored in whole roubles), `income` the amount of the income (a negative one is
// stored as 0). The operation date is the real last day of the month. On any failure, including
// a tax text that is not a number, the unit is rolled back, the rollback message shown and the
// failure logged; returns whether it committed.
bool WriteIncomeRow(TDM& dm, int idn, const QString& computedTax, const QString& code, Money withheld,
                    Money income, int year = session().year(), int month = session().CurrMonth,
                    int employer = session().CurrOrg);

// Removes the employee's ND_DOXN row of the year, month, income code and employer, when a month
// no longer has that income (a card re-saved without sick pay). One unit of work; failures as
// WriteIncomeRow's.
bool RemoveIncomeRow(TDM& dm, int idn, const QString& code, int year = session().year(),
                     int month = session().CurrMonth, int employer = session().CurrOrg);

// Replaces the employee's ND_LGOT row of the year, month and employer: the taxpayer's own
// deduction (code 103) as an amount, the children's deductions as counts of the year's values
// (SPR_NALOG), each looked up by its code. One unit of work; failures as WriteIncomeRow's (an
// amount for a code the year has no value for is one).
bool WriteDeductionCounts(TDM& dm, int idn, const DeductionAmounts& amounts, int year = session().year(),
                          int month = session().CurrMonth, int employer = session().CurrOrg);

// The same three writes inside a caller's unit of work, for a window that writes a month's
// register rows together.
void writeIncomeRow(UnitOfWork& unit, int idn, const QString& computedTax, const QString& code, Money withheld,
                    Money income, int year, int month, int employer);
void removeIncomeRow(UnitOfWork& unit, int idn, const QString& code, int year, int month, int employer);
void writeDeductionCounts(UnitOfWork& unit, int idn, const DeductionAmounts& amounts, int year, int month,
                          int employer);

// The deduction hints of the salary card for a year: the field name ("c" + code, as "c114") and
// the description of the code (SPR_NALOG.OPISANIE), for every code of the year.
QMap<QString, QString> deductionHints(TDM& dm, int year);
