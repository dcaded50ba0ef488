// The income-tax registers: ND_DOXN rows with their log copies, ND_LGOT deduction counts looked
// up by code, and the deduction hints of the salary card, against a created database.
#include "core/logs.h"
#include "data/TDM.h"
#include "core/machine.h"
#include "data/upgrade.h"
#include "taxes/income_tax_store.h"
#include "support/test_env.h"

#include <QFile>

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// This is the employer id written to RABOTODAT by every write and query here, except where a test
// passes another employer.
constexpr int kEmployer = 1;

class IncomeRegisters : public ::testing::Test {
protected:
    // Every check reads through the Temp connection of the test database. The params bind to the ?
    // marks in order.
    fb::Table rows(const QString& sql, const fb::Params& params = {}) {
        return db.dm().Temp.fetchAll(sql, params);
    }

    // A missing or unreadable log gives an empty string, so the contains checks on it then simply
    // fail.
    QString errorLog() {
        QFile file(errorLogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The amounts by code; every other code 0.
    static DeductionAmounts amounts(const std::map<int, qint64>& byCode) {
        // DeductionAmounts is indexed by position in kDeductionCodes, so each code is turned into
        // its index. The {} initialiser leaves unnamed codes at zero.
        DeductionAmounts a{};
        for (size_t i = 0; i < kDeductionCodes.size(); ++i)
            if (byCode.count(kDeductionCodes[i]))
                a[i] = Money::fromRoubles(byCode.at(kDeductionCodes[i]));
        return a;
    }

    // KOL101 … KOL125 of the employee's ND_LGOT row, keyed by the deduction code they count.
    std::map<int, qint64> counts(int idn, int year, int month) {
        const fb::Table t =
            rows(QStringLiteral("select * from nd_lgot where idn=? and god=? and mes=? and rabotodat=?"),
                 {idn, year, month, kEmployer});
        std::map<int, qint64> byCode;
        // Zero rows or duplicate rows give an empty map, which never equals the full expected map.
        if (t.rows.size() != 1)
            return byCode;
        // The column names do not carry the codes. The i-th column holds the count for
        // kDeductionCodes[i + 1], so KOL101 pairs with the second code. The first code has no
        // count column, and its amount goes to VICNP instead.
        const char* const columns[16] = {"KOL101", "KOL102", "KOL106", "KOL107", "KOL114", "KOL115",
                                         "KOL116", "KOL117", "KOL118", "KOL119", "KOL120", "KOL121",
                                         "KOL122", "KOL123", "KOL124", "KOL125"};
        for (size_t i = 0; i < 16; ++i)
            byCode[kDeductionCodes[i + 1]] = t.rows[0][t.column(QString::fromLatin1(columns[i]))].toInt();
        return byCode;
    }

    TestDb db;
};

TEST_F(IncomeRegisters, IncomeRowCarriesTheMonthsFigures) {
    struct Case {
        const char* what;
        int year, month;
        const char* tax;      // the text the salary card shows
        qint64 withheldUnits; // 0.0001 rouble
        qint64 incomeUnits;
        double nalud, udReal, sumnac;
        QDate dateoper;
    };
    // SUMNAC is the income in roubles: 100009900 units give 10000.99, and a negative income gives
    // 0. NALUD is the tax text as a number. UD_REAL is the withheld tax in whole roubles: 13014000
    // units are 1301.40, which gives 1301. DATEOPER is the real last day of the month.
    const Case cases[] = {
        {"a month of 31 days", 2016, 1, "1300", 13000000, 100009900, 1300, 1300, 10000.99,
         QDate(2016, 1, 31)},
        {"February of a leap year ends on the 29th", 2016, 2, "570", 5704000, 43850000, 570, 570, 4385,
         QDate(2016, 2, 29)},
        {"February of another year ends on the 28th", 2015, 2, "0 р.", 0, 0, 0, 0, 0, QDate(2015, 2, 28)},
        {"a month of 30 days; a negative tax is stored as such", 2016, 4, "-570", 0, 100, -570, 0, 0.01,
         QDate(2016, 4, 30)},
        {"a negative income is stored as 0", 2016, 6, "0", 0, -12345678, 0, 0, 0, QDate(2016, 6, 30)},
        {"the withheld tax in whole roubles", 2016, 12, "1301", 13014000, 100000000, 1301, 1301, 10000,
         QDate(2016, 12, 31)},
    };
    // The lower bound is set a minute back, which leaves slack for the DATA timestamp written by
    // the database.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    for (const Case& c : cases) {
        ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QString::fromUtf8(c.tax), kIncomePay,
                                   Money::fromUnits(c.withheldUnits), Money::fromUnits(c.incomeUnits), c.year,
                                   c.month, kEmployer))
            << c.what;
        const fb::Table t =
            rows(QStringLiteral("select sumnac, nalud, ud_real, dateoper, kodnac from nd_doxn "
                                "where idn=7 and god=? and mes=? and rabotodat=?"),
                 {c.year, c.month, kEmployer});
        ASSERT_EQ(t.rows.size(), 1u) << c.what;
        EXPECT_DOUBLE_EQ(t.rows[0][0].toDouble(), c.sumnac) << c.what;
        EXPECT_DOUBLE_EQ(t.rows[0][1].toDouble(), c.nalud) << c.what;
        EXPECT_DOUBLE_EQ(t.rows[0][2].toDouble(), c.udReal) << c.what;
        EXPECT_EQ(t.rows[0][3].toDate(), c.dateoper) << c.what;
        EXPECT_EQ(t.rows[0][4].toString(), kIncomePay) << c.what;

        const fb::Table log =
            rows(QStringLiteral("select sumnac, nalud, ud_real, dateoper, data, comp, kodnac, rabotodat from "
                                "nd_doxn_log where idn=7 and god=? and mes=?"),
                 {c.year, c.month});
        ASSERT_EQ(log.rows.size(), 1u) << c.what;
        // Columns 0 to 3 and the log's KODNAC (log index 6, main index 4) must match the main row
        // as text. DATA and COMP are checked separately below.
        for (int i : {0, 1, 2, 3, 6})
            EXPECT_EQ(log.rows[0][i].toString(), t.rows[0][i == 6 ? 4 : i].toString()) << c.what;
        EXPECT_EQ(log.rows[0][5].toString(), ComputerName()) << c.what;
        EXPECT_EQ(log.rows[0][7].toInt(), kEmployer) << c.what;
        const QDateTime written = log.rows[0][4].toDateTime();
        // DATA must fall between the bound above and now, so it is the time of this write.
        EXPECT_TRUE(written >= before && written <= QDateTime::currentDateTime()) << c.what;
    }
    // No dialog message means no write in the loop was rolled back.
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

// A row is keyed by employee, year, month, employer and income code. The sick-pay write and the
// employer-2 write add rows, and the fourth write replaces only the first (800 becomes 1000, with
// tax 130).
TEST_F(IncomeRegisters, IncomeRowReplacesOnlyItsOwnCodeAndEmployee) {
    ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QStringLiteral("100"), kIncomePay, Money(),
                               Money::fromRoubles(800), 2016, 3, kEmployer));
    ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QStringLiteral("100"), kIncomeSickPay, Money(),
                               Money::fromRoubles(200), 2016, 3, kEmployer));
    ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QStringLiteral("100"), kIncomePay, Money(),
                               Money::fromRoubles(900), 2016, 3, 2));
    ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QStringLiteral("130"), kIncomePay, Money::fromRoubles(130),
                               Money::fromRoubles(1000), 2016, 3, kEmployer));

    const fb::Table t =
        rows(QStringLiteral("select kodnac, rabotodat, sumnac, nalud from nd_doxn where idn=7 "
                            "order by rabotodat, kodnac"));
    // The expected order assumes that kIncomeSickPay sorts before kIncomePay within employer 1.
    // Row 2 is employer 2.
    ASSERT_EQ(t.rows.size(), 3u);
    EXPECT_EQ(t.rows[0][0].toString(), kIncomeSickPay);
    EXPECT_DOUBLE_EQ(t.rows[0][2].toDouble(), 200);
    EXPECT_EQ(t.rows[1][0].toString(), kIncomePay);
    EXPECT_DOUBLE_EQ(t.rows[1][2].toDouble(), 1000);
    EXPECT_DOUBLE_EQ(t.rows[1][3].toDouble(), 130);
    EXPECT_EQ(t.rows[2][1].toInt(), 2);
    // The log keeps every row written.
    EXPECT_EQ(rows(QStringLiteral("select count(*) from nd_doxn_log where idn=7")).rows[0][0].toInt(), 4);
}

TEST_F(IncomeRegisters, UnreadableTaxTextRollsBackAndKeepsTheOldRow) {
    ASSERT_TRUE(WriteIncomeRow(db.dm(), 7, QStringLiteral("100"), kIncomePay, Money::fromRoubles(100),
                               Money::fromRoubles(800), 2016, 3, kEmployer));
    // "сто" is not a number, so the write fails and is rolled back. One rollback message is shown,
    // the old 800 row and its single log row stay, and the unreadable text reaches the error log.
    EXPECT_FALSE(WriteIncomeRow(db.dm(), 7, QStringLiteral("сто"), kIncomePay, Money::fromRoubles(100),
                                Money::fromRoubles(5000), 2016, 3, kEmployer));

    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    const fb::Table t = rows(QStringLiteral("select sumnac from nd_doxn where idn=7"));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(t.rows[0][0].toDouble(), 800);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from nd_doxn_log")).rows[0][0].toInt(), 1);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("сто"))) << errorLog().toStdString();
}

TEST_F(IncomeRegisters, NoWorkingMonthIsRefused) {
    // Both writers refuse months 0 and 13, and each shows the rollback message once. That makes
    // two messages per month, and neither table gets a row.
    for (int month : {0, 13}) {
        db.dialogs().messages.clear();
        EXPECT_FALSE(WriteIncomeRow(db.dm(), 7, QStringLiteral("100"), kIncomePay, Money(),
                                    Money::fromRoubles(800), 2014, month, kEmployer))
            << month;
        EXPECT_FALSE(WriteDeductionCounts(db.dm(), 7, amounts({{114, 1400}}), 2014, month, kEmployer))
            << month;
        EXPECT_EQ(db.dialogs().messages, QStringList(2, kRollbackMessage)) << month;
    }
    EXPECT_EQ(rows(QStringLiteral("select count(*) from nd_doxn")).rows[0][0].toInt(), 0);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from nd_lgot")).rows[0][0].toInt(), 0);
}

TEST_F(IncomeRegisters, DeductionCountsTakeEachValueByItsCode) {
    // 2014 lists all 17 codes; 2016 (from the upgrade) only 114 … 125, so a reading by position
    // would give every count the value of another code.
    runSchemaUpgrade(db.dm());
    struct Case {
        const char* what;
        int year;
        std::map<int, qint64> amounts;
        std::map<int, qint64> expected; // codes not named count 0
    };
    const Case cases[] = {
        {"2 800 of 1 400 is 2; 2 100 is 2 (1.5 to the even 2); 1 500 of 3 000 is 0 (0.5 to the even 0)",
         2016,
         {{103, 3000}, {114, 2800}, {115, 2100}, {116, 1500}, {117, 9000}, {125, 6000}},
         {{114, 2}, {115, 2}, {116, 0}, {117, 3}, {125, 1}}},
        {"700 of 1 400 is 0; 4 500 of 3 000 is 2 (1.5)", 2016, {{114, 700}, {116, 4500}}, {{116, 2}}},
        {"a complete year: the old codes count by their own values",
         2014,
         {{103, 400}, {108, 3000}, {109, 2000}, {110, 6000}, {111, 4000}, {118, 8400}, {124, 6000}},
         {{108, 3}, {109, 1}, {110, 3}, {111, 1}, {118, 3}, {124, 1}}},
    };
    // Each case gets its own month, so the two 2016 cases do not replace each other's row.
    int month = 0;
    for (const Case& c : cases) {
        ++month;
        ASSERT_TRUE(WriteDeductionCounts(db.dm(), 7, amounts(c.amounts), c.year, month, kEmployer)) << c.what;
        std::map<int, qint64> expected;
        // The expected map covers every counted code, with zero for codes not named, so an
        // unexpected nonzero count also fails.
        for (size_t i = 1; i < kDeductionCodes.size(); ++i)
            expected[kDeductionCodes[i]] =
                c.expected.count(kDeductionCodes[i]) ? c.expected.at(kDeductionCodes[i]) : 0;
        EXPECT_EQ(counts(7, c.year, month), expected) << c.what;
        const fb::Table vicnp = rows(
            QStringLiteral("select vicnp from nd_lgot where idn=7 and god=? and mes=?"), {c.year, month});
        // The amount for code 103 is not counted. It is stored as the amount itself in VICNP, and
        // as 0 when absent.
        const double own = c.amounts.count(103) ? double(c.amounts.at(103)) : 0.0;
        EXPECT_DOUBLE_EQ(vicnp.rows.at(0)[0].toDouble(), own) << c.what;
    }
    // Writing the month again replaces its row.
    ASSERT_TRUE(WriteDeductionCounts(db.dm(), 7, amounts({{114, 1400}}), 2016, 1, kEmployer));
    // Writing only 114 again replaces the whole row: 114 counts 1 and the row count stays 1.
    EXPECT_EQ(counts(7, 2016, 1)[114], 1);
    EXPECT_EQ(rows(QStringLiteral("select count(*) from nd_lgot where idn=7 and god=2016 and mes=1"))
                  .rows[0][0]
                  .toInt(),
              1);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

TEST_F(IncomeRegisters, DeductionAmountForACodeTheYearLacksFailsAndKeepsTheOldRow) {
    runSchemaUpgrade(db.dm());
    ASSERT_TRUE(WriteDeductionCounts(db.dm(), 7, amounts({{114, 1400}}), 2016, 5, kEmployer));
    db.dialogs().messages.clear();

    // 2016 has no value for 108: its amount cannot be counted.
    EXPECT_FALSE(WriteDeductionCounts(db.dm(), 7, amounts({{108, 1000}, {114, 2800}}), 2016, 5, kEmployer));
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    EXPECT_EQ(counts(7, 2016, 5)[114], 1);
    EXPECT_TRUE(errorLog().contains(QStringLiteral("108"))) << errorLog().toStdString();
}

TEST_F(IncomeRegisters, DeductionHintsNameTheCardsFields) {
    // The hints are keyed "c" plus the code, one for each of the 17 codes of 2014. Each is the
    // OPISANIE of the SPR_NALOG row with that year and VID.
    const QMap<QString, QString> hints = deductionHints(db.dm(), 2014);
    EXPECT_EQ(hints.size(), 17);
    const fb::Table t = rows(QStringLiteral("select opisanie from spr_nalog where god=2014 and vid=\"118\""));
    EXPECT_EQ(hints.value(QStringLiteral("c118")), t.rows.at(0)[0].toString());
    EXPECT_TRUE(hints.value(QStringLiteral("c103")).startsWith(QStringLiteral("Величина = 500 р.")));
    // 2031 gives an empty map.
    EXPECT_TRUE(deductionHints(db.dm(), 2031).isEmpty());
}

} // namespace
