// Year-to-date income tax: the tax on the year's income so far less what the earlier months withheld.
#include "data/TDM.h"
#include "taxes/income_tax.h"
#include "taxes/income_tax_store.h"
#include "support/test_env.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <map>

namespace {

class IncomeTaxTest : public ::testing::Test {
protected:
    // An ESN row as the salary card writes it: every amount present, zero unless given.
    void addEsn(int idn, int month, int employer, const std::map<QString, double>& amounts) {
        QStringList columns{QStringLiteral("IDN"), QStringLiteral("GOD"), QStringLiteral("MES"),
                            QStringLiteral("RABOTODAT")};
        fb::Params params{idn, 2016, month, employer};
        for (const char* c : {"VSEGO", "POS15", "POS3", "ROD",  "SROK", "VIHOD", "MAT",  "DEATH", "TRAVM",
                              "PODOH", "C103",  "C108", "C109", "C110", "C111",  "C114", "C115",  "C116",
                              "C117",  "C118",  "C119", "C120", "C121", "C122",  "C123", "C124",  "C125"}) {
            const QString column = QString::fromUtf8(c);
            columns << column;
            params.push_back(amounts.count(column) ? amounts.at(column) : 0.0);
        }
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            // The column list and the ? marks have the same length, and params hold the values in
            // the same order.
            u.exec(QStringLiteral("insert into esn (%1) values (%2)")
                       .arg(columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
                   params);
        }));
    }

    TestDb db;
};

TEST_F(IncomeTaxTest, TaxOnTheYearSoFarLessWhatWasWithheld) {
    // Employee 1: January 20 000 less the 1 400 deduction, withheld 2 418; no February row;
    // March 5 000.55 less 100.30 of benefit and 0.25 of accident pay, withheld 637.4 (kept as 637).
    addEsn(1, 1, 1, {{"VSEGO", 20000}, {"C114", 1400}, {"PODOH", 2418}});
    addEsn(1, 3, 1, {{"VSEGO", 5000.55}, {"POS15", 100.30}, {"TRAVM", 0.25}, {"PODOH", 637.4}});
    // YearToDateIncomeTax must skip both this row and the next: one is the asked month itself, the
    // other belongs to another employer.
    addEsn(1, 4, 1, {{"VSEGO", 99999}, {"PODOH", 1}}); // the month itself: not an earlier month
    addEsn(1, 1, 2, {{"VSEGO", 99999}, {"PODOH", 1}}); // another employer
    // Employee 2: more was withheld in January than the tax of the year so far.
    addEsn(2, 1, 1, {{"VSEGO", 10000}, {"PODOH", 2000}});

    struct Case {
        const char* what;
        int idn, month;
        double rate;
        qint64 currentUnits; // 0.0001 rouble
        qint64 tax;          // roubles
    };
    // Here is how April is traced. January gives 20000 − 1400 = 18600, there is no February row,
    // and March gives 5000.55 − 100.30 − 0.25 = 4900. Adding the current 10000.99 makes 33500.99,
    // which is truncated to 33500, and 13 % of that is 4355. Subtracting the withheld 2418 and 637
    // (637.4 kept as 637) gives the result.
    const Case cases[] = {
        {"January: 13 % of the truncated amount", 1, 1, 13, 100009900, 1300},
        {"January ignores the month's own row", 2, 1, 13, 100009900, 1300},
        {"a kopeck short of a rouble is truncated", 3, 1, 13, 76999999, 1000},
        {"February adds January", 1, 2, 13, 100009900, 3718 - 2418},
        {"April adds January, nothing for February, and March", 1, 4, 13, 100009900, 4355 - 2418 - 637},
        {"withheld too much: negative", 2, 2, 13, 10000000, 1430 - 2000},
        {"another rate", 3, 1, 30, 100000000, 3000},
        {"no income", 3, 5, 13, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(
            YearToDateIncomeTax(db.dm(), c.idn, 2016, c.month, c.rate, Money::fromUnits(c.currentUnits), 1),
            Money::fromRoubles(c.tax))
            << c.what;
    }
}

TEST_F(IncomeTaxTest, EmployerDefaultsToTheWorkingOne) {
    addEsn(1, 1, 2, {{"VSEGO", 10000}, {"PODOH", 1300}});
    // With the employer omitted, session().CurrOrg supplies it. The value is set back to 0
    // afterwards so it does not leak into other tests.
    session().CurrOrg = 2;
    EXPECT_EQ(YearToDateIncomeTax(db.dm(), 1, 2016, 2, 13, Money::fromRoubles(10000)),
              Money::fromRoubles(1300));
    session().CurrOrg = 0;
}

TEST(YearToDateTax, TruncatesTheBaseAndTheTax) {
    struct Case {
        const char* what;
        qint64 earlierTaxableUnits, earlierWithheld; // 0.0001 rouble; roubles
        qint64 currentUnits;
        double rate;
        qint64 tax; // roubles
    };
    // yearToDateTax truncates the year base toward zero, applies the rate and truncates the tax,
    // then subtracts the earlier withheld tax. For example, −100.50 becomes −100, and 13 % of it
    // gives −13, while −0.9999 becomes 0 and gives 0.
    const Case cases[] = {
        {"10 000.99: the kopecks are dropped before the rate", 0, 0, 100009900, 13, 1300},
        {"10 007: 1 300.91 is truncated to 1 300", 0, 0, 100070000, 13, 1300},
        {"January: Int(Int(base) x 13 / 100)", 0, 0, 76999999, 13, 1000},
        {"earlier months add to the base", 200000000, 2418, 100000000, 13, 3900 - 2418},
        {"withheld more than is due: negative", 100000000, 2000, 0, 13, 1300 - 2000},
        {"a negative year base truncates toward zero: -100.50 owes -13", 0, 0, -1005000, 13, -13},
        {"less than a rouble below zero owes nothing", 0, 0, -9999, 13, 0},
        {"another rate", 0, 0, 100000000, 30, 3000},
    };
    for (const Case& c : cases) {
        const EarlierMonths earlier{Money::fromUnits(c.earlierTaxableUnits),
                                    Money::fromRoubles(c.earlierWithheld)};
        EXPECT_EQ(yearToDateTax(earlier, c.rate, Money::fromUnits(c.currentUnits)), Money::fromRoubles(c.tax))
            << c.what;
    }
}

TEST(YearToDateTax, EachMonthsWithheldTaxCountsInWholeRoublesHalvesToEven) {
    // add rounds each month's withheld tax to whole roubles, halves to even, before summing.
    // Taxable amounts are summed as they are.
    EarlierMonths earlier;
    earlier.add(Money::fromRoubles(1000), Money::fromUnits(6375000)); // 637.50 -> 638
    earlier.add(Money::fromRoubles(1000), Money::fromUnits(6365000)); // 636.50 -> 636
    earlier.add(Money::fromRoubles(1000), Money::fromUnits(6374000)); // 637.40 -> 637
    EXPECT_EQ(earlier.taxable, Money::fromRoubles(3000));
    EXPECT_EQ(earlier.withheld, Money::fromRoubles(638 + 636 + 637));
}

TEST_F(IncomeTaxTest, MonthTaxBaseIsWhatTheEsnQuerySubtracts) {
    // Every amount distinct, so a kind left out or counted twice on either side shows.
    std::map<QString, double> amounts{{"VSEGO", 90000.55}, {"BOLN", 777},   {"POS15", 11}, {"POS3", 12.5},
                                      {"ROD", 13},         {"SROK", 14},    {"VIHOD", 15}, {"MAT", 16},
                                      {"DEATH", 17},       {"TRAVM", 18.25}};
    MonthIncome month;
    month.Vsego = Money::fromUnits(900005500);
    month.Pos15 = Money::fromRoubles(11);
    month.Pos3 = Money::fromUnits(125000);
    month.Rod = Money::fromRoubles(13);
    month.Srok = Money::fromRoubles(14);
    month.Vihod = Money::fromRoubles(15);
    month.Mat = Money::fromRoubles(16);
    month.Death = Money::fromRoubles(17);
    month.Travm = Money::fromUnits(182500);
    for (size_t i = 0; i < kDeductionCodes.size(); ++i) {
        amounts[QStringLiteral("C%1").arg(kDeductionCodes[i])] = 100.0 * double(i + 1);
        month.deductions[i] = Money::fromRoubles(100 * qint64(i + 1));
    }
    addEsn(1, 1, 1, amounts);

    // The base is VSEGO less the eight benefit kinds other than BOLN and less all 17 deductions,
    // which sum to 100 + 200 + … + 1700 = 15300.
    const Money expected =
        Money::fromUnits(900005500 - 110000 - 125000 - 130000 - 140000 - 150000 - 160000 - 170000 - 182500) -
        Money::fromRoubles(100 * 17 * 18 / 2); // sick pay stays in the base
    EXPECT_EQ(MonthTaxBase(month), expected);
    // Reading February's earlier months takes January's row through SQL, so the query and
    // MonthTaxBase must agree to the unit.
    EXPECT_EQ(readEarlierMonths(db.dm(), 1, 2016, 2, 1).taxable, expected);
}

TEST_F(IncomeTaxTest, OneQueryPerMonthReadsWhatTheEmployeeQueriesRead) {
    addEsn(1, 1, 1, {{"VSEGO", 20000}, {"C114", 1400}, {"PODOH", 2418}});
    addEsn(1, 3, 1, {{"VSEGO", 5000.55}, {"POS15", 100.30}, {"PODOH", 637.5}});
    addEsn(2, 2, 1, {{"VSEGO", 10000}, {"PODOH", 2000}});
    addEsn(2, 4, 1, {{"VSEGO", 99999}, {"PODOH", 1}}); // the month itself
    addEsn(3, 1, 2, {{"VSEGO", 99999}, {"PODOH", 1}}); // another employer only
    addEsn(4, 1, 1, {{"VSEGO", 123.45}, {"PODOH", 16.5}});

    // The map holds only employees with an earlier row for employer 1 before April: 1, 2 and 4.
    // Employee 3 has rows only under employer 2.
    const std::unordered_map<int, EarlierMonths> all = readEarlierMonthsOfAll(db.dm(), 2016, 4, 1);
    EXPECT_EQ(all.size(), 3u);
    EXPECT_EQ(all.count(3), 0u);
    for (int idn : {1, 2, 3, 4}) {
        const EarlierMonths one = readEarlierMonths(db.dm(), idn, 2016, 4, 1);
        // A missing entry is compared as a default EarlierMonths, which must equal what
        // readEarlierMonths returns when there are no rows.
        const EarlierMonths fromAll = all.count(idn) ? all.at(idn) : EarlierMonths{};
        EXPECT_EQ(fromAll.taxable, one.taxable) << idn;
        EXPECT_EQ(fromAll.withheld, one.withheld) << idn;
    }
    // March's 637.5 counts as 638 under rounding halves to even.
    EXPECT_EQ(all.at(1).withheld, Money::fromRoubles(2418 + 638));
    EXPECT_EQ(readEarlierMonthsOfAll(db.dm(), 2016, 1, 1).size(), 0u); // January reads nothing
}

} // namespace
