// The small rules of income tax that the salary card and the registers share: the text of the
// computed tax both ways, the stored income, the operation date, the code-103 mark and the
// deduction counts.
#include "taxes/income_tax.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// These helpers build amounts from whole roubles and from 0.0001-rouble units.
Money rub(qint64 roubles) {
    return Money::fromRoubles(roubles);
}
Money units(qint64 u) {
    return Money::fromUnits(u);
}

TEST(IncomeTaxRules, ComputedTaxText) {
    struct Case {
        const char* what;
        Money monthBase, earlierGross, tax;
        const char* text;
    };
    // From the cases, the text is "0 р." when the month base plus the earlier gross is zero.
    // Otherwise it is the tax in whole roubles with its sign, so even a kopeck of income shows "0"
    // and not "0 р.".
    const Case cases[] = {
        {"no income yet", Money(), Money(), Money(), "0 р."},
        {"the month's base cancels the earlier gross", rub(-5000), rub(5000), rub(-650), "0 р."},
        {"income: the tax in whole roubles", rub(10000), Money(), rub(1300), "1300"},
        {"a negative tax is shown", rub(100), rub(20000), rub(-570), "-570"},
        {"a kopeck of income is income", units(100), Money(), Money(), "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computedTaxText(c.monthBase, c.earlierGross, c.tax), QString::fromUtf8(c.text)) << c.what;
}

TEST(IncomeTaxRules, ComputedTaxFromText) {
    struct Case {
        const char* text;
        std::optional<Money> tax;
    };
    // "0 р." reads as zero. A decimal point or comma is accepted, and the amount is rounded to a
    // whole rouble with halves to even: 12.5 gives 12, 13,5 gives 14 and 1300.49 gives 1300. Empty
    // text, words and any other suffix give nullopt.
    const Case cases[] = {
        {"0 р.", Money()},  {"1300", rub(1300)},   {"-570", rub(-570)},
        {"12.5", rub(12)},  {"13,5", rub(14)},     {"1300.49", rub(1300)},
        {"", std::nullopt}, {"сто", std::nullopt}, {"0 руб.", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computedTaxFromText(QString::fromUtf8(c.text)), c.tax) << c.text;
}

TEST(IncomeTaxRules, StoredIncomeIsNeverNegative) {
    // Negative income is clamped to zero, even a single unit below zero. Positive amounts pass
    // through unchanged.
    EXPECT_EQ(storedIncome(units(-1)), Money());
    EXPECT_EQ(storedIncome(rub(-5000)), Money());
    EXPECT_EQ(storedIncome(units(123456)), units(123456));
}

TEST(IncomeTaxRules, IncomeDateIsTheRealLastDayOfTheMonth) {
    struct Case {
        int year, month;
        QDate date;
    };
    const Case cases[] = {
        {2016, 2, QDate(2016, 2, 29)}, {2015, 2, QDate(2015, 2, 28)}, {2000, 2, QDate(2000, 2, 29)},
        {2016, 1, QDate(2016, 1, 31)}, {2016, 4, QDate(2016, 4, 30)}, {2016, 12, QDate(2016, 12, 31)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(incomeDate(c.year, c.month), c.date) << c.year << "-" << c.month;
}

TEST(IncomeTaxRules, TaxpayerDeductionIsMarkedAbove40000) {
    struct Case {
        Money earlier, month;
        bool marked;
    };
    // The mark needs the sum to exceed 40 000. Exactly 40 000, including 50 000 − 10 000, is not
    // marked, while 40 000.01 is.
    const Case cases[] = {
        {rub(30000), rub(10000), false},
        {rub(30000), units(100000100), true}, // 40 000.01
        {Money(), rub(40001), true},
        {rub(50000), rub(-10000), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(taxpayerDeductionMarked(c.earlier, c.month), c.marked)
            << c.earlier.toString().toStdString() << " + " << c.month.toString().toStdString();
}

TEST(IncomeTaxRules, DeductionCountRoundsHalvesToEven) {
    struct Case {
        Money amount, value;
        int count;
    };
    // Halves go to even: 2100/1400 = 1.5 gives 2, 3500/1400 = 2.5 gives 2 and 700/1400 = 0.5 gives
    // 0. 701 is just over half and gives 1. Negatives mirror this, so −1.5 gives −2. One unit over
    // the value still counts 1.
    const Case cases[] = {
        {rub(2800), rub(1400), 2},       {rub(2100), rub(1400), 2},   {rub(700), rub(1400), 0},
        {rub(3500), rub(1400), 2},       {rub(4900), rub(1400), 4},   {rub(701), rub(1400), 1},
        {rub(0), rub(1400), 0},          {rub(-2100), rub(1400), -2}, {rub(-2800), rub(1400), -2},
        {units(14000001), rub(1400), 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(deductionCount(c.amount, c.value), c.count)
            << c.amount.toString().toStdString() << " / " << c.value.toString().toStdString();
}

TEST(IncomeTaxRules, DeductionCountsGoByCode) {
    DeductionAmounts amounts{};
    amounts[0] = rub(400);   // 103: an amount, never counted
    amounts[5] = rub(2800);  // 114
    amounts[16] = rub(6000); // 125
    const std::map<int, Money> values{{114, rub(1400)}, {125, rub(3000)}};
    // The result holds 16 counts, one for each code after 103, so amounts[5] (114) lands in
    // counts[4] and amounts[16] (125) in counts[15].
    const std::array<int, 16> counts = deductionCounts(amounts, values);
    std::array<int, 16> expected{};
    expected[4] = 2;
    expected[15] = 2;
    EXPECT_EQ(counts, expected);

    amounts[1] = rub(1000); // 108: no value
    // A nonzero amount for a code with no value throws, and so does one whose value is zero.
    EXPECT_THROW(deductionCounts(amounts, values), std::runtime_error);
    EXPECT_THROW(deductionCounts(amounts, {{108, Money()}, {114, rub(1400)}, {125, rub(3000)}}),
                 std::runtime_error);
}

} // namespace
