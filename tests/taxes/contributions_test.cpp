// Applying a rate row to a month's base: the pension columns by age group, disability and
// simplified-regime months, employers of ESN type 2, contract pay and rounding to 0.0001.
#include "taxes/contributions.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Helpers for whole roubles and for units of 0.0001 rouble, the scale that Expected is written in.
Money rub(qint64 roubles) {
    return Money::fromRoubles(roubles);
}
Money units(qint64 u) {
    return Money::fromUnits(u);
}

// The regime-1 rates of 2015 with a funded part, so that every column has a rate of its own.
ContributionRates rates(int group, const char* disabled = "000000000000",
                        const char* simplified = "000000000000") {
    // The federal-budget and territorial rates are set too, so that their columns are checked
    // alongside the others; found is true, as after a lookup that found a row.
    ContributionRates r;
    r.InsuranceRate = units(2200);     // 22 %
    r.FundedRate = units(600);         // 6 %
    r.FssRate = units(290);            // 2.9 %
    r.FfomsRate = units(510);          // 5.1 %
    r.TfomsRate = units(200);          // 2 %
    r.FederalBudgetRate = units(2000); // 20 %
    r.AccidentRate = units(20);        // 0.2 %
    r.AgeGroup = group;
    r.DisabledByMonth = QString::fromLatin1(disabled);
    r.SimplifiedByMonth = QString::fromLatin1(simplified);
    r.found = true;
    return r;
}

struct Expected {
    qint64 S14, S12, N2, S11, N3, FED_B, FFOMC, TFOMC, FCC, FCC_NP; // 0.0001 rouble
};

// Each column is compared on its own and labelled with the case and the column name, so one
// failing case reports every wrong column.
void expectContributions(const Contributions& c, const Expected& e, const char* what) {
    EXPECT_EQ(c.S14, units(e.S14)) << what << ": S14";
    EXPECT_EQ(c.S12, units(e.S12)) << what << ": S12";
    EXPECT_EQ(c.N2, units(e.N2)) << what << ": N2";
    EXPECT_EQ(c.S11, units(e.S11)) << what << ": S11";
    EXPECT_EQ(c.N3, units(e.N3)) << what << ": N3";
    EXPECT_EQ(c.FED_B, units(e.FED_B)) << what << ": FED_B";
    EXPECT_EQ(c.FFOMC, units(e.FFOMC)) << what << ": FFOMC";
    EXPECT_EQ(c.TFOMC, units(e.TFOMC)) << what << ": TFOMC";
    EXPECT_EQ(c.FCC, units(e.FCC)) << what << ": FCC";
    EXPECT_EQ(c.FCC_NP, units(e.FCC_NP)) << what << ": FCC_NP";
}

constexpr qint64 R = 10000; // one rouble in units

// The age group picks the pension columns. Group 1 puts the insurance part in S14 alone, group 2
// puts it in S12 with the funded part in N2, group 3 in S11 with N3, and group 0 writes none. A
// month flagged as disabled (any character but '0') or as simplified, or ESN type 2, keeps only
// the pension part. An empty flag string flags no month.
TEST(ComputeContributions, WorkedCases) {
    struct Case {
        const char* what;
        ContributionRates rates;
        int month;
        Money base, contractPay;
        int esnType;
        Expected expected;
    };
    // The five social columns of a base of 10 000 without contract pay.
    const Case cases[] = {
        {"group 1: the insurance part in S14",
         rates(1),
         5,
         rub(10000),
         Money(),
         1,
         {2200 * R, 0, 0, 0, 0, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"group 2: S12 and N2",
         rates(2),
         5,
         rub(10000),
         Money(),
         1,
         {0, 2200 * R, 600 * R, 0, 0, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"group 3: S11 and N3",
         rates(3),
         5,
         rub(10000),
         Money(),
         1,
         {0, 0, 0, 2200 * R, 600 * R, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"a group of no column: no pension part",
         rates(0),
         5,
         rub(10000),
         Money(),
         1,
         {0, 0, 0, 0, 0, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"disabled in March: March owes the pension part only",
         rates(1, "001000000000"),
         3,
         rub(10000),
         Money(),
         1,
         {2200 * R, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"disabled in March: April owes everything",
         rates(1, "001000000000"),
         4,
         rub(10000),
         Money(),
         1,
         {2200 * R, 0, 0, 0, 0, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"any flag but 0 is a disability",
         rates(2, "00X000000000"),
         3,
         rub(10000),
         Money(),
         1,
         {0, 2200 * R, 600 * R, 0, 0, 0, 0, 0, 0, 0}},
        {"flags never written are no disability",
         rates(1, ""),
         12,
         rub(10000),
         Money(),
         1,
         {2200 * R, 0, 0, 0, 0, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"simplified regime in June: the pension part only",
         rates(3, "000000000000", "000001000000"),
         6,
         rub(10000),
         Money(),
         1,
         {0, 0, 0, 2200 * R, 600 * R, 0, 0, 0, 0, 0}},
        {"simplified regime in June: July owes everything",
         rates(3, "000000000000", "000001000000"),
         7,
         rub(10000),
         Money(),
         1,
         {0, 0, 0, 2200 * R, 600 * R, 2000 * R, 510 * R, 200 * R, 290 * R, 20 * R}},
        {"ESN type 2: the pension part only",
         rates(2),
         5,
         rub(10000),
         Money(),
         2,
         {0, 2200 * R, 600 * R, 0, 0, 0, 0, 0, 0, 0}},
        {"contract pay lowers only FCC and FCC_NP",
         rates(1),
         5,
         rub(10000),
         rub(4000),
         1,
         {2200 * R, 0, 0, 0, 0, 2000 * R, 510 * R, 200 * R, 174 * R, 12 * R}},
        {"each product to 0.0001: 1 234.5678",
         rates(2),
         1,
         units(12345678),
         Money(),
         1,
         // 271.604916, 74.074068, 246.91356, 62.9629578, 24.691356, 35.8024662, 2.4691356
         {0, 2716049, 740741, 0, 0, 2469136, 629630, 246914, 358025, 24691}},
        {"no rate row: every rate zero",
         ContributionRates{},
         5,
         rub(10000),
         rub(1000),
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        // Exempt kinds above the gross (the employer's sick days of a month with no other pay)
        // make a base below 0: it owes nothing and is never paid back (it once gave −220.00).
        {"a negative base owes nothing",
         rates(1),
         5,
         rub(-1000),
         Money(),
         1,
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"contract pay above the base leaves nothing insured",
         rates(1),
         5,
         rub(1000),
         rub(4000),
         1,
         {220 * R, 0, 0, 0, 0, 200 * R, 51 * R, 20 * R, 0, 0}},
    };
    // Contract pay comes off the base only for FCC and FCC_NP: (10 000 − 4 000) × 2.9 % = 174 and
    // × 0.2 % = 12. A contract pay above the base leaves both at 0. Each product is rounded to
    // 0.0001: 1 234.5678 × 22 % = 271.604916 becomes 2 716 049 units.
    for (const Case& c : cases)
        expectContributions(ComputeContributions(c.rates, c.month, c.base, c.contractPay, c.esnType),
                            c.expected, c.what);
}

// monthFlag counts months from 1, so month 3 is the third character. A month past the string's
// end, an empty string or month 0 gives a null character.
TEST(ComputeContributions, MonthFlags) {
    EXPECT_EQ(monthFlag(QStringLiteral("001000000001"), 3), u'1');
    EXPECT_EQ(monthFlag(QStringLiteral("001000000001"), 12), u'1');
    EXPECT_EQ(monthFlag(QStringLiteral("001000000001"), 2), u'0');
    EXPECT_TRUE(monthFlag(QStringLiteral("0010"), 5).isNull());
    EXPECT_TRUE(monthFlag(QString(), 1).isNull());
    EXPECT_TRUE(monthFlag(QStringLiteral("001000000001"), 0).isNull());
}

} // namespace
