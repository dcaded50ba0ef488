#pragma once

#include "core/session.h"
#include "core/money.h"

#include <QDate>
#include <QString>

#include <array>
#include <map>
#include <optional>

class TDM;

// Personal income tax, withheld at 13 % cumulatively from January: the month's tax base, the
// year-to-date tax, the figures of the income and deduction registers (ND_DOXN, ND_LGOT) and the
// deduction hints of the salary card. The SQL is in income_tax_store.

// The standard deductions, in the order every list of them keeps: the taxpayer's own (103),
// then the children's. ESN holds one amount per code (C103 … C125).
inline constexpr std::array<int, 17> kDeductionCodes = {103, 108, 109, 110, 111, 114, 115, 116, 117,
                                                        118, 119, 120, 121, 122, 123, 124, 125};
using DeductionAmounts = std::array<Money, 17>; // in the order of kDeductionCodes

// The taxpayer's own deduction.
inline constexpr int kTaxpayerDeductionCode = 103;
// The hint of the salary card's code-103 field.
inline const QString kTaxpayerDeductionHint =
    QStringLiteral("Вычет на налогоплательщика (400, 500 или 3000)");
// The income of the year, earlier months' gross plus the month's, above which the code-103 field
// is marked.
inline constexpr Money kTaxpayerDeductionLimit = Money::fromRoubles(40000);

// Income codes of ND_DOXN.
inline const QString kIncomePay = QStringLiteral("ОПЛ");
inline const QString kIncomeSickPay = QStringLiteral("БОЛ");

// The amounts of a month's ESN row that make its tax base.
struct MonthIncome {
    Money Vsego;                    // gross accrued
    Money Pos15, Pos3, Rod, Srok;   // child-care and birth benefits
    Money Vihod, Mat, Death, Travm; // severance pay, exempt material aid
    DeductionAmounts deductions;    // C103 … C125
};

// The tax-base figures of any record of a month's amounts that names them as ESN does (the
// salary card, the social-tax card, the year-to-date sums), with the deductions given.
template <class Amounts>
MonthIncome monthIncomeOf(const Amounts& a, const DeductionAmounts& deductions) {
    return MonthIncome{.Vsego = a.Vsego,
                       .Pos15 = a.Pos15,
                       .Pos3 = a.Pos3,
                       .Rod = a.Rod,
                       .Srok = a.Srok,
                       .Vihod = a.Vihod,
                       .Mat = a.Mat,
                       .Death = a.Death,
                       .Travm = a.Travm,
                       .deductions = deductions};
}

// The month's gross less the non-taxable kinds and the standard deductions. Sick pay (BOLN) and
// the company-paid sick days stay in the base.
Money MonthTaxBase(const MonthIncome& month);

// The earlier months of the year as the cumulative tax adds them up: their tax bases and the tax
// withheld in them, each month's withheld tax taken in whole roubles.
struct EarlierMonths {
    Money taxable;
    Money withheld;
    void add(Money monthBase, Money monthWithheld);
};

// The tax to withhold in a month: the tax on the year's base so far (the earlier months plus
// `current`, truncated to whole roubles; the tax `rate` % of it truncated again) less what the
// earlier months withheld. Negative when more was withheld than is due.
Money yearToDateTax(const EarlierMonths& earlier, double rate, Money current);

// The same, reading the earlier months of the employee from ESN (a month without a row adds
// nothing). `rate` is in percent (13).
Money YearToDateIncomeTax(TDM& dm, int idn, int year, int month, double rate, Money current,
                          int employer = session().CurrOrg);

// The salary card's "расчет 13%": "0 р." while the month's base plus the gross of the earlier
// months is 0 or less; otherwise the tax in whole roubles, without decimals.
QString computedTaxText(Money monthBase, Money earlierGross, Money tax);

// The computed tax a register row stores, from the text the card shows: "0 р." reads as 0, any
// other text as a number rounded to whole roubles. Nothing for a text that is not a number.
std::optional<Money> computedTaxFromText(const QString& text);

// The income amount a register row stores: a negative amount is stored as 0.
Money storedIncome(Money income);

// The operation date of a month's income rows: the real last day of the month (29 February in a
// leap year), the day pay is received as income.
QDate incomeDate(int year, int month);

// Whether the salary card marks the taxpayer's own deduction: the income of the year including
// the month (earlier months' gross plus the month's) is above 40 000.00. The amount itself is
// never changed.
bool taxpayerDeductionMarked(Money earlierGross, Money monthGross);

// How many deductions an amount is: amount ÷ value of the code, to the nearest whole number with
// halves to the even one (2 800 / 1 400 → 2, 2 100 / 1 400 → 2, 700 / 1 400 → 0).
int deductionCount(Money amount, Money value);

// The counts of the children's deductions (codes 108 … 125, in list order) from the month's
// amounts and the year's values by code. A code without an amount counts 0 whether or not the
// year has a value for it; an amount for a code that has no value (or a zero one) throws
// std::runtime_error naming the code.
std::array<int, 16> deductionCounts(const DeductionAmounts& amounts, const std::map<int, Money>& valueByCode);
