#include "taxes/esn_card/esn_card.h"

namespace esn {

Money contributionBase(const CardAmounts& a, int year) {
    Money base = a.Vsego - a.Boln - a.Pos15 - a.Pos3 - a.Rod - a.Srok - a.Vihod - a.Mat - a.Death - a.Pens -
                 a.Travm - a.DopVih;
    if (year < kFirstYearCompensationInBase)
        base -= a.Komp;
    return base;
}

Money earlierTaxBase(const EsnYearToDate& e) {
    return MonthTaxBase(monthIncomeOf(e, {}));
}

CardFigures computeCard(const CardAmounts& a, const EsnYearToDate& earlier, const EarlierMonths& earlierTax,
                        const ContributionRates& rates, int year, int month, int esnType) {
    CardFigures f;
    f.contributionBase = contributionBase(a, year);
    // Sick pay, the compensation for unused leave, the retirement bonus and the extra days off
    // stay in the income-tax base.
    f.monthTaxBase = MonthTaxBase(monthIncomeOf(a, a.deductions));
    f.earlierTaxBase = earlierTaxBase(earlier);
    f.taxpayerDeductionMarked = taxpayerDeductionMarked(f.earlierTaxBase, f.monthTaxBase);
    f.computedTax = computedTaxText(f.monthTaxBase, earlier.Vsego,
                                    yearToDateTax(earlierTax, kIncomeTaxRate, f.monthTaxBase));
    f.contributions = ComputeContributions(rates, month, f.contributionBase, a.Dogovor, esnType);
    return f;
}

QString pensionInsuranceText(const Contributions& c) {
    return (c.S14 + c.S12 + c.S11).toString(2);
}

QString pensionFundedText(const Contributions& c) {
    return (c.N2 + c.N3).toString(2);
}

Money payIncome(const CardAmounts& a) {
    return a.Vsego - a.Pos15 - a.Pos3 - a.Rod - a.Death - a.Boln;
}

} // namespace esn
