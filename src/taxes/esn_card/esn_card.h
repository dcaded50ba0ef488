#pragma once

#include "core/money.h"
#include "taxes/income_tax.h"
#include "taxes/contributions.h"
#include "taxes/esn_month_store.h"

#include <QString>

// The monthly social-tax card of one employee: the month's pay broken down into the kinds the
// social tax and the income tax treat differently, and what follows from it — the contribution
// base, the income-tax base, the contributions and the month's income tax. Plain rules; the SQL
// is in esn_card_store, the window is TF_Esn2.
namespace esn {

// The rate of the income tax the card computes, in percent.
inline constexpr double kIncomeTaxRate = 13.0;

// The compensation for unused leave is part of the contribution base from this year on.
inline constexpr int kFirstYearCompensationInBase = 2010;

// The month's amounts as typed into the card (an empty box is 0).
struct CardAmounts {
    Money Vsego;                   // gross accrued, civil-law contract pay included
    Money Dogovor;                 // of it, contract pay that owes no social insurance
    Money Boln;                    // sick pay, all of it
    Money Boln2day;                // of it, the two days the employer pays
    Money Pos15, Pos3, Rod, Srok;  // child-care and birth benefits
    Money Komp;                    // compensation for unused leave on dismissal
    Money DopVih;                  // extra days off of a parent of a disabled child
    Money Vihod;                   // severance pay
    Money Mat;                     // material aid, exempt up to a yearly limit
    Money Death;                   // material aid on a death in the family
    Money Pens;                    // retirement bonus
    Money Travm;                   // material aid on an injury
    DeductionAmounts deductions{}; // the standard income-tax deductions by code (kDeductionCodes order)
};

// What the card computes from the amounts, the earlier months and the employee's rates.
struct CardFigures {
    Money contributionBase;               // B
    Money monthTaxBase;                   // T: the month's income-tax base
    Money earlierTaxBase;                 // E: the income-tax base of the earlier months, deductions aside
    bool taxpayerDeductionMarked = false; // T + E above 40 000.00: the code-103 box is marked
    QString computedTax;                  // the month's tax in whole roubles, or "0 р." when nothing is due
    Contributions contributions;
};

// The month's contribution base: the gross less every kind that owes no contributions. Up to
// 2009 the compensation for unused leave is left out as well. The employer's two sick days are
// part of the sick pay and are not subtracted again.
Money contributionBase(const CardAmounts& a, int year);

// The income-tax base of the earlier months as the deduction marker counts it: their gross less
// the non-taxable kinds (their deductions are not subtracted).
Money earlierTaxBase(const EsnYearToDate& earlier);

// The whole computation of the card. `earlierTax` are the tax bases and withheld tax of the
// earlier months as the cumulative income tax reads them; `esnType` the employer's "тип ЕСН".
CardFigures computeCard(const CardAmounts& a, const EsnYearToDate& earlier, const EarlierMonths& earlierTax,
                        const ContributionRates& rates, int year, int month, int esnType);

// The texts of the card's result boxes, two decimals each.
QString pensionInsuranceText(const Contributions& c); // S14 + S12 + S11
QString pensionFundedText(const Contributions& c);    // N2 + N3

// The income the register gets under "ОПЛ": the gross less the child-care and birth benefits,
// the aid on a death and the sick pay (which has a row of its own).
Money payIncome(const CardAmounts& a);

} // namespace esn
