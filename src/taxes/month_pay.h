#pragma once

#include "core/money.h"
#include "taxes/income_tax.h"

#include <QString>

struct EsnYearToDate;

// The month's pay of one employee as the social-tax row ESN stores it, and the figures both pay
// windows derive from it: the contribution base, the income-tax base, the incomes of the register
// and the code-103 mark. The salary card and the monthly social-tax card compute a month through
// these functions only, so that either window, saving the same month, writes the same row.
struct MonthPay {
    Money Vsego;    // the month's gross without the vehicle-use compensation (not income)
    Money Dogovor;  // of it, civil-law contract pay that owes no social insurance
    Money Boln;     // sick pay from the social-insurance fund alone
    Money Boln2day; // sick days the employer pays; not inside Boln
    Money Pos15, Pos3, Rod, Srok; // child-care and birth benefits
    Money Komp;     // compensation for unused leave
    Money DopVih;   // extra days off of a parent of a disabled child
    Money Vihod;    // severance pay
    Money Mat;      // material aid, exempt up to a yearly limit
    Money Death;    // material aid on a death in the family
    Money Pens;     // retirement bonus
    Money Travm;    // material aid on an injury
    DeductionAmounts deductions{}; // the standard income-tax deductions (kDeductionCodes order)
};

namespace monthpay {

// From this year on the compensation for unused leave owes contributions and the sick days the
// employer pays are kept apart from the fund's sick pay.
inline constexpr int kFirstYearOfInsuranceContributions = 2010;

// The month's contribution base: the gross less every kind that owes no contributions, the
// fund's sick pay and the employer's sick days each on their own. Before 2010 the employer's days
// were part of the sick pay and the compensation for unused leave is left out. Never below 0.
Money contributionBase(const MonthPay& m, int year);

// The month's income taxed at 13 % before the standard deductions, and after them (the base of
// the cumulative tax).
Money incomeBeforeDeductions(const MonthPay& m);
Money incomeTaxBase(const MonthPay& m);

// The income-tax base of earlier months as the code-103 mark counts it (before deductions).
Money incomeBeforeDeductions(const EsnYearToDate& earlier);

// The incomes of the register: pay ("ОПЛ") and sick pay ("БОЛ", the fund's and the employer's).
// Pay + sick pay + the exempt kinds taken out of pay = the gross.
Money payIncome(const MonthPay& m);
Money sickIncome(const MonthPay& m);

// Whether the taxpayer's own deduction (code 103) is marked: the year's income taxed at 13 %
// before standard deductions (earlier months plus this one) is above 40 000.00.
bool deduction103Marked(Money earlierIncome, const MonthPay& month);

// The ESN column that the period totals, the certificates and the pension export read as the
// month's contribution base of a year.
QString contributionBaseColumn(int year);

} // namespace monthpay
