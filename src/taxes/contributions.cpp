#include "taxes/contributions.h"

#include <algorithm>

namespace {

Money product(Money base, Money rate) {
    return base.times(rate.toDouble());
}

} // namespace

Contributions ComputeContributions(const ContributionRates& rates, int month, Money base, Money contractPay,
                                   int esnType) {
    // A base below 0 (exempt kinds above the gross) owes nothing, and is never paid back.
    base = std::max(base, Money());
    Contributions c;
    switch (rates.AgeGroup) {
    case 1:
        c.S14 = product(base, rates.InsuranceRate);
        break;
    case 2:
        c.S12 = product(base, rates.InsuranceRate);
        c.N2 = product(base, rates.FundedRate);
        break;
    case 3:
        c.S11 = product(base, rates.InsuranceRate);
        c.N3 = product(base, rates.FundedRate);
        break;
    default:
        break; // a row of no known group: no pension part
    }

    // A month flag that was never written (a short or empty text) is not a disability: otherwise
    // an employee without flags would silently owe no social and medical insurance.
    const QChar disabled = monthFlag(rates.DisabledByMonth, month);
    if (disabled.isNull() || disabled == u'0') {
        // Neither base is ever negative: contract pay above the base leaves nothing insured.
        const Money insured = std::max(base - contractPay, Money());
        c.FED_B = product(base, rates.FederalBudgetRate);
        c.FFOMC = product(base, rates.FfomsRate);
        c.TFOMC = product(base, rates.TfomsRate);
        c.FCC = product(insured, rates.FssRate);
        c.FCC_NP = product(insured, rates.AccidentRate);
    }

    const bool simplified = monthFlag(rates.SimplifiedByMonth, month) == u'1';
    if (simplified || esnType == kPensionOnlyEsnType)
        c.FED_B = c.FFOMC = c.TFOMC = c.FCC = c.FCC_NP = Money();
    return c;
}
