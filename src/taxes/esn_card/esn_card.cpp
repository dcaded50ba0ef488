/*
 * Turns the amounts typed into a card into its figures. computeCard derives the contribution base
 * and income-tax base through monthpay, reads the earlier months' income before deductions, builds
 * the month's tax text from the year-to-date tax, and gets the contributions through
 * cardContributions. The health-care helpers rebuild the gross and the sick pay from their funding
 * sources, and keep the amount entered without sources when every source is zero.
 */
#include "taxes/esn_card/esn_card.h"

#include <algorithm>
#include <iterator>

namespace esn {

CardFigures computeCard(const CardAmounts& a, const EsnYearToDate& earlier, const EarlierMonths& earlierTax,
                        const ContributionRates& rates, int year, int month, int esnType) {
    CardFigures f;
    // The base depends on the year as well as the amounts; cardContributions recomputes it the
    // same way, so the base and the contributions always agree.
    f.contributionBase = monthpay::contributionBase(a, year);
    // Sick pay, the compensation for unused leave, the retirement bonus and the extra days off
    // stay in the income-tax base.
    f.monthTaxBase = monthpay::incomeTaxBase(a);
    f.earlierTaxBase = monthpay::incomeBeforeDeductions(earlier);
    f.taxpayerDeductionMarked = monthpay::deduction103Marked(f.earlierTaxBase, a);
    // The year-to-date tax counts this month's base on top of the earlier months' registers at
    // kIncomeTaxRate.
    f.computedTax = computedTaxText(f.monthTaxBase, earlier.Vsego,
                                    yearToDateTax(earlierTax, kIncomeTaxRate, f.monthTaxBase));
    f.contributions = cardContributions(a, rates, year, month, esnType);
    return f;
}

Contributions cardContributions(const CardAmounts& a, const ContributionRates& rates, int year, int month,
                                int esnType) {
    return ComputeContributions(rates, month, monthpay::contributionBase(a, year), a.Dogovor, esnType);
}

double storedAmount(Money m) {
    // Rounds to whole kopecks before converting, e.g. 10.005 becomes 10.01 and -10.005 becomes
    // -10.01.
    return m.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toDouble();
}

Money grossFromSources(const FundingSources& s, Money dogovor) {
    return s.FOMC + s.Budget + s.Plat_usl + s.Rod_talon + s.Dispanser + s.Voenkomat + s.Uchast + s.Celev + dogovor +
           s.Modern + s.Soc_zn;
}

Money sickPayFromSources(const FundingSources& s) {
    return s.Boln_budget + s.Boln_fomc + s.Boln_plat_usl + s.Boln_DD;
}

// Only the ten pay sources are checked, not the contract pay, so contract pay alone never makes
// the gross be rebuilt from sources.
bool hasPaySources(const FundingSources& s) {
    const Money pay[] = {s.FOMC,    s.Budget, s.Plat_usl, s.Rod_talon, s.Dispanser,
                         s.Voenkomat, s.Uchast, s.Celev,    s.Modern,    s.Soc_zn};
    return std::any_of(std::begin(pay), std::end(pay), [](Money m) { return !m.isZero(); });
}

bool hasSickPaySources(const FundingSources& s) {
    const Money sick[] = {s.Boln_fomc, s.Boln_budget, s.Boln_plat_usl, s.Boln_DD};
    return std::any_of(std::begin(sick), std::end(sick), [](Money m) { return !m.isZero(); });
}

Money healthCareGross(const FundingSources& s, Money dogovor, Money enteredWithoutSources) {
    // E.g. with every pay source 0, an entered gross of 5000.00 and dogovor 1000.00, the result
    // stays 5000.00; with Budget 3000.00 it becomes 4000.00 and the entered amount is dropped.
    return hasPaySources(s) ? grossFromSources(s, dogovor) : enteredWithoutSources;
}

Money healthCareSickPay(const FundingSources& s, Money enteredWithoutSources) {
    return hasSickPaySources(s) ? sickPayFromSources(s) : enteredWithoutSources;
}

QString pensionInsuranceText(const Contributions& c) {
    return (c.S14 + c.S12 + c.S11).toString(2);
}

QString pensionFundedText(const Contributions& c) {
    return (c.N2 + c.N3).toString(2);
}

} // namespace esn
