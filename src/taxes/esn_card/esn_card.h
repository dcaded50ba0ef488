#pragma once

#include "core/money.h"
#include "taxes/income_tax.h"
#include "taxes/contributions.h"
#include "taxes/esn_month_store.h"
#include "taxes/month_pay.h"

#include <QString>

// The monthly social-tax card of one employee: the month's pay broken down into the kinds the
// social tax and the income tax treat differently, and what follows from it — the contribution
// base, the income-tax base, the contributions and the month's income tax. Plain rules; the SQL
// is in esn_card_store, the window is TF_Esn2.
namespace esn {

// The rate of the income tax the card computes, in percent.
inline constexpr double kIncomeTaxRate = 13.0;

// The month's amounts as typed into the card (an empty box is 0), as ESN stores them.
using CardAmounts = MonthPay;

// What the card computes from the amounts, the earlier months and the employee's rates.
struct CardFigures {
    Money contributionBase;               // B
    Money monthTaxBase;                   // T: the month's income-tax base
    Money earlierTaxBase;                 // E: the income-tax base of the earlier months, deductions aside
    bool taxpayerDeductionMarked = false; // the year's income before deductions above 40 000.00
    QString computedTax;                  // the month's tax in whole roubles, or "0 р." when nothing is due
    Contributions contributions;
};

// The month's contributions of the card: the contribution base of the amounts, the contract pay
// and the employee's rates. The card computes with it, and so does the recalculation of a whole
// month, so that a recalculated row holds what the card would save for the same amounts.
Contributions cardContributions(const CardAmounts& a, const ContributionRates& rates, int year, int month,
                                int esnType);

// An amount as the card stores it: two decimals, halves away from zero.
double storedAmount(Money m);

// The whole computation of the card. `earlierTax` are the tax bases and withheld tax of the
// earlier months as the cumulative income tax reads them; `esnType` the employer's "тип ЕСН".
CardFigures computeCard(const CardAmounts& a, const EsnYearToDate& earlier, const EarlierMonths& earlierTax,
                        const ContributionRates& rates, int year, int month, int esnType);

// The two installations the card serves. A health-care organisation's card is the same card (the
// same computation, the same row) with the month's pay and sick pay broken down by the source that
// finances them; what else differs is the window's table (TF_Esn2).
enum class CardKind { Commercial, HealthCare };

// The sources of a health-care organisation's pay (under "начислено ВСЕГО") and sick pay (under
// "больничные листы"), ESN columns FOMC … SOC_ZN.
struct FundingSources {
    Money FOMC, Budget, Plat_usl, Rod_talon, Dispanser, Voenkomat, Uchast, Celev, Modern, Soc_zn; // pay
    Money Boln_fomc, Boln_budget, Boln_plat_usl, Boln_DD; // sick pay; Boln_DD the donor days
};

// The month's gross of a health-care card: every source of pay and the contract pay.
Money grossFromSources(const FundingSources& s, Money dogovor);
// Its sick pay: the four sources of sick pay.
Money sickPayFromSources(const FundingSources& s);

// Whether any source of pay (the first ten) or of sick pay (the last four) holds an amount.
bool hasPaySources(const FundingSources& s);
bool hasSickPaySources(const FundingSources& s);

// The gross and the sick pay a health-care card shows after a box is left: made of their sources
// when any of them holds an amount, else the amount entered without sources. A month posted by the
// salary card has a gross and sick pay but no sources: empty sources never make them 0.
Money healthCareGross(const FundingSources& s, Money dogovor, Money enteredWithoutSources);
Money healthCareSickPay(const FundingSources& s, Money enteredWithoutSources);

// The texts of the card's result boxes, two decimals each.
QString pensionInsuranceText(const Contributions& c); // S14 + S12 + S11
QString pensionFundedText(const Contributions& c);    // N2 + N3

} // namespace esn
