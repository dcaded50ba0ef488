/*
 * Computes the figures of the personal income tax from amounts already read. MonthTaxBase gives a
 * month's base, EarlierMonths sums the earlier months for yearToDateTax, and the other functions
 * derive what the salary card shows and what the registers store. Only YearToDateIncomeTax touches
 * the database, through readEarlierMonths.
 */
#include "taxes/income_tax.h"

#include "data/helpers/calendar.h"
#include "taxes/income_tax_store.h"

#include <stdexcept>

Money MonthTaxBase(const MonthIncome& m) {
    // There is no floor: deductions larger than what remains leave a negative base.
    Money base = m.Vsego - m.Pos15 - m.Pos3 - m.Rod - m.Srok - m.Vihod - m.Mat - m.Death - m.Travm;
    for (Money deduction : m.deductions)
        base -= deduction;
    return base;
}

void EarlierMonths::add(Money monthBase, Money monthWithheld) {
    taxable += monthBase;
    // The withheld tax is kept in whole roubles.
    withheld += monthWithheld.rounded(Money::Step::Rouble, Money::Halves::ToEven);
}

Money yearToDateTax(const EarlierMonths& earlier, double rate, Money current) {
    // Truncation, not rounding, both times: the base of 10 000.99 and of 10 007 both owe 1 300.
    const Money base = (earlier.taxable + current).truncated(Money::Step::Rouble);
    const Money tax = base.percent(rate).truncated(Money::Step::Rouble);
    // Example: earlier bases of 20 000.00 with 2 600 withheld, and a month of 10 500.70. The base
    // is 30 500, the tax 3 965, so 1 365 is due.
    return tax - earlier.withheld;
}

Money YearToDateIncomeTax(TDM& dm, int idn, int year, int month, double rate, Money current, int employer) {
    return yearToDateTax(readEarlierMonths(dm, idn, year, month, employer), rate, current);
}

QString computedTaxText(Money monthBase, Money earlierGross, Money tax) {
    // A base of zero or below shows as "0 р." whatever `tax` holds.
    if (monthBase + earlierGross <= Money())
        return QStringLiteral("0 р.");
    return tax.rounded(Money::Step::Rouble, Money::Halves::ToEven).toString(0);
}

std::optional<Money> computedTaxFromText(const QString& text) {
    const QString number = text == u"0 р." ? QStringLiteral("0") : text;
    bool ok = false;
    const Money tax = Money::fromText(number, &ok);
    if (!ok)
        return std::nullopt;
    return tax.rounded(Money::Step::Rouble, Money::Halves::ToEven);
}

Money storedIncome(Money income) {
    return income < Money() ? Money() : income;
}

QDate incomeDate(int year, int month) {
    return QDate(year, month, DaysInMonth(month, year, 1));
}

bool taxpayerDeductionMarked(Money earlierGross, Money monthGross) {
    // The test is strictly above, so exactly 40 000.00 is not marked.
    return earlierGross + monthGross > kTaxpayerDeductionLimit;
}

int deductionCount(Money amount, Money value) {
    const qint64 a = amount.units();
    const qint64 v = value.units();
    if (v == 0)
        throw std::runtime_error("deduction value is zero");
    // Exact division of the two amounts, halves to the even neighbour.
    qint64 quotient = a / v;
    const qint64 remainder = a % v;
    const qint64 twice = 2 * (remainder < 0 ? -remainder : remainder);
    const qint64 magnitude = v < 0 ? -v : v;
    const qint64 away = (a < 0) != (v < 0) ? -1 : 1;
    // For 2 100 / 1 400, the quotient is 1, twice the remainder equals the divisor and 1 is odd,
    // so the result is 2. For -2 100 / 1 400 the result is -2 the same way, because C++ division
    // truncates toward zero.
    if (twice > magnitude || (twice == magnitude && quotient % 2 != 0))
        quotient += away;
    return int(quotient);
}

std::array<int, 16> deductionCounts(const DeductionAmounts& amounts,
                                    const std::map<int, Money>& valueByCode) {
    std::array<int, 16> counts{};
    // The taxpayer's own deduction (first in the list) is stored as an amount, not counted.
    for (size_t i = 1; i < kDeductionCodes.size(); ++i) {
        const Money amount = amounts[i];
        if (amount.isZero())
            continue;
        const auto value = valueByCode.find(kDeductionCodes[i]);
        if (value == valueByCode.end() || value->second.isZero())
            throw std::runtime_error("no deduction value of code " + std::to_string(kDeductionCodes[i]) +
                                     " for the year");
        counts[i - 1] = deductionCount(amount, value->second);
    }
    return counts;
}
