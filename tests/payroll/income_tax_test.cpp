// Year-to-date income tax: the tax on the year's income so far less what the earlier months withheld.
#include "data/TDM.h"
#include "payroll/income_tax.h"
#include "support/test_env.h"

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
    session().CurrOrg = 2;
    EXPECT_EQ(YearToDateIncomeTax(db.dm(), 1, 2016, 2, 13, Money::fromRoubles(10000)),
              Money::fromRoubles(1300));
    session().CurrOrg = 0;
}

} // namespace
