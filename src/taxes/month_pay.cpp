/*
 * Derives a month's figures from one employee's MonthPay: the contribution base, the income-tax
 * bases before and after deductions, the register's pay and sick incomes, and the code-103 mark.
 * The income-tax figures all go through MonthTaxBase and monthIncomeOf; they differ only in the
 * deductions passed in, either none or the month's own.
 */
#include "taxes/month_pay.h"

#include "taxes/esn_month_store.h"

#include <algorithm>

namespace monthpay {

Money contributionBase(const MonthPay& m, int year) {
    Money base = m.Vsego - m.Boln - m.Pos15 - m.Pos3 - m.Rod - m.Srok - m.Vihod - m.Mat - m.Death - m.Pens -
                 m.Travm - m.DopVih;
    // From kFirstYearOfInsuranceContributions on, the employer's sick days come off the base. In
    // earlier years the unused-leave compensation comes off instead.
    if (year >= kFirstYearOfInsuranceContributions)
        base -= m.Boln2day;
    else
        base -= m.Komp;
    // Exempt kinds above the gross owe nothing back: a base is never negative.
    return std::max(base, Money());
}

Money incomeBeforeDeductions(const MonthPay& m) { return MonthTaxBase(monthIncomeOf(m, {})); }

Money incomeTaxBase(const MonthPay& m) { return MonthTaxBase(monthIncomeOf(m, m.deductions)); }

Money incomeBeforeDeductions(const EsnYearToDate& earlier) { return MonthTaxBase(monthIncomeOf(earlier, {})); }

Money payIncome(const MonthPay& m) {
    return m.Vsego - m.Pos15 - m.Pos3 - m.Rod - m.Death - m.Boln - m.Boln2day;
}

Money sickIncome(const MonthPay& m) { return m.Boln + m.Boln2day; }

bool deduction103Marked(Money earlierIncome, const MonthPay& month) {
    return taxpayerDeductionMarked(earlierIncome, incomeBeforeDeductions(month));
}

// A year of 2009 gives oblag_pfr, 2010 gives oblag_pfr2010, and 2011 or any later year gives
// oblag_pfr2011.
QString contributionBaseColumn(int year) {
    if (year < kFirstYearOfInsuranceContributions)
        return QStringLiteral("oblag_pfr");
    return year == kFirstYearOfInsuranceContributions ? QStringLiteral("oblag_pfr2010")
                                                      : QStringLiteral("oblag_pfr2011");
}

} // namespace monthpay
