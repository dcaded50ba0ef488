// The monthly social-tax card: its bases, marker, income tax and contributions as plain rules,
// and what it reads and writes against a created database (the month's row, the earlier months,
// the proposed deductions, the income-tax registers, a failed save).
#include "core/session.h"
#include "data/TDM.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_card/esn_card_store.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <map>

using namespace esn;

namespace {

// Parses an amount literal. A text that does not parse fails the running test and names the text
// in the message, but the parsed value is still returned so the test goes on.
Money rub(const char* text) {
    bool ok = false;
    const Money m = Money::fromText(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return m;
}

// Each slot of the result belongs to the code at the same position in kDeductionCodes. Codes
// missing from byCode keep their value-initialised amount, and keys of byCode that are not in
// kDeductionCodes are dropped without notice.
DeductionAmounts deductions(const std::map<int, const char*>& byCode) {
    DeductionAmounts d{};
    for (size_t i = 0; i < kDeductionCodes.size(); ++i)
        if (byCode.count(kDeductionCodes[i]))
            d[i] = rub(byCode.at(kDeductionCodes[i]));
    return d;
}

// A month with something of every kind.
CardAmounts everyKind() {
    CardAmounts a;
    a.Vsego = rub("50000");
    a.Dogovor = rub("2000");
    a.Boln = rub("3000");
    a.Boln2day = rub("1000");
    a.Pos15 = rub("1000");
    a.Pos3 = rub("500");
    a.Rod = rub("200");
    a.Srok = rub("100");
    a.Komp = rub("4000");
    a.DopVih = rub("300");
    a.Vihod = rub("700");
    a.Mat = rub("400");
    a.Death = rub("600");
    a.Pens = rub("800");
    a.Travm = rub("900");
    return a;
}

// The 2012 rates of an employee of age group 1 (22 % insurance part, 2.9 % social insurance,
// 5.1 % federal medical insurance, 0.2 % accident insurance), or of group 2 (16 % + 6 %).
ContributionRates rates2012(int group = 1, const char* disabled = "000000000000",
                            const char* simplified = "000000000000") {
    ContributionRates r;
    r.AgeGroup = group;
    r.InsuranceRate = group == 1 ? rub("0.22") : rub("0.16");
    // Group 1 puts the whole 22 % into the insurance part and leaves the funded rate at a default
    // Money. Group 2 splits the same 22 % as 16 % insurance and 6 % funded.
    r.FundedRate = group == 1 ? Money() : rub("0.06");
    r.FssRate = rub("0.029");
    r.FfomsRate = rub("0.051");
    r.AccidentRate = rub("0.002");
    r.DisabledByMonth = QString::fromLatin1(disabled);
    r.SimplifiedByMonth = QString::fromLatin1(simplified);
    r.found = true;
    return r;
}

} // namespace

TEST(EsnCard, ContributionBaseLeavesOutTheCompensationOnlyBefore2010) {
    // 50 000 less the fund's sick pay, benefits, severance, aid, retirement bonus and the extra
    // days off (8 500) and, from 2010, the employer's sick days (1 000) on their own: 40 500.
    // Before 2010 the employer's days were part of the sick pay and the compensation is left out.
    const struct {
        int year;
        const char* base;
    } cases[] = {{2005, "37500"}, {2009, "37500"}, {2010, "40500"}, {2012, "40500"}};
    // Before 2010 the 4 000 of compensation is taken off instead of the employer's days: 50 000 −
    // 8 500 − 4 000 = 37 500. The 2 000 of contract pay stays in the base in every year.
    for (const auto& c : cases)
        EXPECT_EQ(monthpay::contributionBase(everyKind(), c.year), rub(c.base)) << c.year;

    // A gross of 0 beside the employer's sick days (a month whose gross was lost) is no base below 0.
    CardAmounts lost;
    lost.Boln = rub("5000");
    lost.Boln2day = rub("1000");
    // Both sides of 2010 are tried, so the floor at zero holds whether or not the employer's 1 000
    // is subtracted.
    for (int year : {2009, 2012})
        EXPECT_EQ(monthpay::contributionBase(lost, year), Money()) << year;
}

TEST(EsnCard, TaxBasesKeepSickPayCompensationBonusAndDaysOff) {
    CardAmounts a = everyKind();
    a.deductions = deductions({{103, "500"}, {114, "1400"}});
    EsnYearToDate earlier;
    earlier.Vsego = rub("100000");
    earlier.Pos15 = rub("1000");
    earlier.Boln = rub("5000");
    earlier.Komp = rub("2000");
    earlier.Pens = rub("700");
    earlier.Travm = rub("1000");
    // The tax bases come from the month's figures and from the earlier months' totals. No earlier
    // income-tax registers are given, and group-1 rates are used with an ESN type of 1.
    const CardFigures f = computeCard(a, earlier, EarlierMonths{}, rates2012(), 2012, 3, 1);
    // 50 000 − (1 000 + 500 + 200 + 100 + 700 + 400 + 600 + 900) − (500 + 1 400)
    EXPECT_EQ(f.monthTaxBase, rub("43700"));
    // The earlier months lose only Pos15 and Travm (1 000 each): 100 000 − 2 000 = 98 000. Their
    // Boln, Komp and Pens stay in, as they do in the month.
    EXPECT_EQ(f.earlierTaxBase, rub("98000"));
    // This is the same 40 500 as in the 2012 case above, so the 1 900 of deductions never reaches
    // the contribution base.
    EXPECT_EQ(f.contributionBase, rub("40500"));
    // 50 000 − 1 000 − 500 − 200 − 600 − 3 000 − 1 000
    EXPECT_EQ(monthpay::payIncome(a), rub("43700"));
}

TEST(EsnCard, TaxpayerDeductionIsMarkedAboveFortyThousand) {
    // The year's income taxed at 13 % before the standard deductions: the deductions of the
    // month do not move the mark.
    const struct {
        const char* earlierGross;
        const char* monthGross;
        const char* c103;
        bool marked;
    } cases[] = {
        {"30000", "10000.00", "0", false}, {"30000", "10000.01", "0", true}, {"0", "40000.00", "0", false},
        {"0", "40000.01", "0", true},      {"0", "40500.01", "500", true},   {"0", "40000.00", "500", false},
    };
    // Marking needs the earlier gross plus the month's gross to exceed 40 000 strictly. For
    // example, 30 000 + 10 000.00 stays unmarked and one more kopeck marks it.
    for (const auto& c : cases) {
        CardAmounts a;
        a.Vsego = rub(c.monthGross);
        a.deductions = deductions({{103, c.c103}});
        EsnYearToDate earlier;
        earlier.Vsego = rub(c.earlierGross);
        const CardFigures f = computeCard(a, earlier, EarlierMonths{}, rates2012(), 2012, 3, 1);
        EXPECT_EQ(f.taxpayerDeductionMarked, c.marked) << c.earlierGross << " + " << c.monthGross;
    }
}

TEST(EsnCard, MonthsIncomeTaxText) {
    const struct {
        const char* vsego;
        const char* c103;
        const char* earlierGross; // VsegoY
        const char* earlierBase;  // the earlier months' tax base
        const char* earlierWithheld;
        const char* text;
    } cases[] = {
        {"0", "0", "0", "0", "0", "0 р."},
        {"10000", "0", "0", "0", "0", "1300"},
        {"10000.99", "0", "0", "0", "0", "1300"},         // the base is taken in whole roubles
        {"10000", "500", "0", "0", "0", "1235"},          // the deduction lowers the base
        {"10000", "0", "20000", "20000", "2600", "1300"}, // cumulative from January
        {"0", "500", "0", "0", "0", "0 р."},              // nothing earned: nothing due
        {"0", "500", "1000", "1000", "130", "-65"},       // too much withheld before
    };
    // A worked case: with 20 000 earlier, the cumulative base is 30 000 and its 13 % is 3 900.
    // Less the 2 600 already withheld, that gives 1 300. Zero is printed as "0 р.", while any
    // other result is printed as a bare number, even a negative one.
    for (const auto& c : cases) {
        CardAmounts a;
        a.Vsego = rub(c.vsego);
        a.deductions = deductions({{103, c.c103}});
        EsnYearToDate earlier;
        earlier.Vsego = rub(c.earlierGross);
        EarlierMonths tax;
        // All earlier months enter as a single total: one base and the tax withheld on it. In the
        // last case, 1 000 + 0 − 500 = 500 gives 65, and 65 − 130 withheld = −65.
        tax.add(rub(c.earlierBase), rub(c.earlierWithheld));
        EXPECT_EQ(computeCard(a, earlier, tax, rates2012(), 2012, 3, 1).computedTax,
                  QString::fromUtf8(c.text))
            << c.vsego << " / " << c.earlierGross;
    }
}

TEST(EsnCard, ContributionsOfTheMonth) {
    CardAmounts a;
    a.Vsego = rub("10000");
    const struct {
        const char* what;
        ContributionRates rates;
        int month;
        int esnType;
        const char* dogovor;
        const char* insurance; // ST_Nak
        const char* funded;    // ST_str
        const char* fcc;
        const char* ffomc;
    } cases[] = {
        {"group 1", rates2012(1), 3, 1, "0", "2200.00", "0.00", "290.00", "510.00"},
        {"contract pay", rates2012(1), 3, 1, "1000", "2200.00", "0.00", "261.00", "510.00"},
        {"group 2", rates2012(2), 3, 1, "0", "1600.00", "600.00", "290.00", "510.00"},
        {"disabled in March", rates2012(1, "001000000000"), 3, 1, "0", "2200.00", "0.00", "0.00", "0.00"},
        {"disabled in March, April", rates2012(1, "001000000000"), 4, 1, "0", "2200.00", "0.00", "290.00",
         "510.00"},
        {"simplified in March", rates2012(2, "000000000000", "001000000000"), 3, 1, "0", "1600.00", "600.00",
         "0.00", "0.00"},
        {"pension-only employer", rates2012(1), 3, kPensionOnlyEsnType, "0", "2200.00", "0.00", "0.00",
         "0.00"},
    };
    // A worked case: 10 000 at 22 % gives 2 200, at 2.9 % 290 and at 5.1 % 510. A 1 000 contract
    // lowers only the social-insurance base, to 9 000 (261). A '1' as the third character of the
    // disabled or simplified string zeroes FCC and FFOMC in March only.
    for (const auto& c : cases) {
        // The same amounts serve every case, so the contract pay is set again here. Without this,
        // one case's Dogovor would carry into the next.
        a.Dogovor = rub(c.dogovor);
        // No earlier totals or registers are passed, so each case depends only on this month's 10
        // 000, the rates, the month and the ESN type.
        const Contributions r = computeCard(a, {}, {}, c.rates, 2012, c.month, c.esnType).contributions;
        EXPECT_EQ(pensionInsuranceText(r), QString::fromLatin1(c.insurance)) << c.what;
        EXPECT_EQ(pensionFundedText(r), QString::fromLatin1(c.funded)) << c.what;
        EXPECT_EQ(r.FCC.toString(2), QString::fromLatin1(c.fcc)) << c.what;
        EXPECT_EQ(r.FFOMC.toString(2), QString::fromLatin1(c.ffomc)) << c.what;
    }
}

namespace {

// This is the employer number used for the prepared tables, the added employee, every stored row
// and every opened card.
constexpr int kEmployer = 1;

// Each test gets a fresh TestDb holding one employee of employer 1 for 2012. The session is copied
// in SetUp and assigned back in TearDown, so a test's changes to it do not reach the next test.
class EsnCardStore : public ::testing::Test {
protected:
    void SetUp() override {
        m_session = session();
        NewEmployee p;
        p.fam = QStringLiteral("Ковалев");
        p.ima = QStringLiteral("Игорь");
        p.otch = QStringLiteral("Петрович");
        p.pol = QStringLiteral("М");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        // The employer's 2012 employee tables are prepared first. Then the employee is added
        // inside a unit of work, and the new idn is kept for every later query and row.
        prepareEmployeeTables(dm(), 2012, kEmployer);
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, kEmployer); }));
    }
    void TearDown() override { session() = m_session; }

    TDM& dm() { return db.dm(); }
    // Temp is closed right after fetching, so each call leaves it closed for the next query.
    fb::Table rows(const QString& sql, const fb::Params& params = {}) {
        fb::Table t = dm().Temp.fetchAll(sql, params);
        dm().Temp.close();
        return t;
    }
    // A stored month: gross, sick pay, child care up to 3 years, and deductions 103 and 114.
    void storeMonth(int year, int month, const char* vsego, const char* boln = "0", const char* pos3 = "0",
                    const char* c103 = "0", const char* c114 = "0", const char* podoh = "0") {
        // Every amount column is written, as the card and the salary card write them.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
            // Ten placeholders take idn, year, month, employer and the six given amounts. The
            // other twenty-seven amount columns get literal zeros.
            u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, boln, pos3, c103, c114, "
                                  "podoh, pos15, rod, "
                                  "srok, komp, vihod, mat, death, pens, travm, boln2day, dogovor, dopvih, "
                                  "c108, c109, c110, "
                                  "c111, c115, c116, c117, c118, c119, c120, c121, c122, c123, c124, c125) "
                                  "values (?, ?, ?, ?, "
                                  "?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                                  "0, 0, 0, 0, 0, 0, 0, "
                                  "0, 0)"),
                   {idn, year, month, kEmployer, rub(vsego).toDouble(), rub(boln).toDouble(),
                    rub(pos3).toDouble(), rub(c103).toDouble(), rub(c114).toDouble(), rub(podoh).toDouble()});
        }));
    }
    // Builds a March-style row for 2012 that holds only the gross. Its contributions are group 1's
    // at ESN type 1, and its tax text is fixed whatever the gross.
    CardRow row(int month, const char* vsego) {
        CardRow r;
        r.idn = idn;
        r.year = 2012;
        r.month = month;
        r.employer = kEmployer;
        r.amounts.Vsego = rub(vsego);
        r.contributions = computeCard(r.amounts, {}, {}, rates2012(), 2012, month, 1).contributions;
        r.computedTax = QStringLiteral("1300");
        return r;
    }

    TestDb db;
    int idn = 0;
    Session m_session;
};

} // namespace

TEST_F(EsnCardStore, SaveWritesTheRowAndTheIncomeTaxRegisters) {
    CardRow r = row(3, "50000");
    r.amounts = everyKind();
    r.amounts.deductions = deductions({{103, "500"}, {114, "2800"}});
    r.contributions = computeCard(r.amounts, {}, {}, rates2012(), 2012, 3, 1).contributions;
    r.daysBoln = 5;
    r.daysNoZp = 2;
    r.sickDays = 21;
    r.sickPay = rub("30000.55");
    r.vacationDays = 20;
    r.vacationPay = rub("29000");
    r.udReal = rub("5550.50");
    r.computedTax = QStringLiteral("5298");
    // On failure, the dialog texts are joined into the assertion message, so the reason for a
    // refused save is visible.
    ASSERT_EQ(saveCard(dm(), r), MonthWrite::Written) << db.dialogs().messages.join(u'|').toStdString();
    EXPECT_TRUE(db.dialogs().messages.isEmpty());

    const fb::Table esn =
        rows(QStringLiteral("select * from esn where idn=? and god=2012 and mes=3 and rabotodat=?"),
             {idn, kEmployer});
    ASSERT_EQ(esn.rows.size(), 1u);
    // Looks up a column of the single stored row by its name.
    const auto col = [&](const char* name) { return esn.rows[0][esn.column(QString::fromLatin1(name))]; };
    const std::pair<const char*, const char*> amounts[] = {
        {"VSEGO", "50000"}, {"BOLN", "3000"},  {"BOLN2DAY", "1000"}, {"POS15", "1000"},   {"POS3", "500"},
        {"ROD", "200"},     {"SROK", "100"},   {"KOMP", "4000"},     {"DOPVIH", "300"},   {"VIHOD", "700"},
        {"MAT", "400"},     {"DEATH", "600"},  {"PENS", "800"},      {"TRAVM", "900"},    {"DOGOVOR", "2000"},
        {"S14", "8910"},    {"FCC", "1116.5"}, {"FFOMC", "2065.5"},  {"S_B", "30000.55"}, {"S_O", "29000"},
        {"C103", "500"},    {"C114", "2800"},  {"C115", "0"},        {"PODOH", "5550"},
        // Accident insurance of the base less contract pay, and the base itself where the 2012
        // readers take it.
        {"FCC_NP", "77"},   {"OBLAG_PFR2011", "40500"}};
    // Stored values are compared as Money, so a double such as 1116.5 matches the parsed literal.
    // FCC is 2.9 % of 40 500 − 2 000 = 38 500; S14 is 22 % and FFOMC is 5.1 % of 40 500; PODOH
    // keeps only the whole roubles of 5 550.50.
    for (const auto& [name, value] : amounts)
        EXPECT_EQ(Money::fromDouble(col(name).toDouble()), rub(value)) << name;
    EXPECT_EQ(col("DAYSBOLN").toInt(), 5);
    EXPECT_EQ(col("DAYSNOZP").toInt(), 2);
    EXPECT_EQ(col("D_B").toInt(), 21);
    EXPECT_EQ(col("D_O").toInt(), 20);

    const fb::Table income =
        rows(QStringLiteral("select kodnac, sumnac, nalud, ud_real from nd_doxn where idn=? "
                            "and god=2012 and mes=3 and rabotodat=? order by kodnac"),
             {idn, kEmployer});
    // There is one register row per income code. Ordering by kodnac puts БОЛ (sick pay, 3 000 + 1
    // 000) before ОПЛ (the rest of the pay).
    ASSERT_EQ(income.rows.size(), 2u);
    EXPECT_EQ(income.rows[0][0].toString(), QStringLiteral("БОЛ"));
    EXPECT_EQ(Money::fromDouble(income.rows[0][1].toDouble()), rub("4000")) << "the fund's and the employer's";
    // The month's computed tax text is stored on the БОЛ row.
    EXPECT_EQ(Money::fromDouble(income.rows[0][2].toDouble()), rub("5298"));
    // The tax actually withheld goes only on the ОПЛ row and stays 0 on the sick-pay row.
    EXPECT_EQ(income.rows[0][3].toDouble(), 0.0);
    EXPECT_EQ(income.rows[1][0].toString(), QStringLiteral("ОПЛ"));
    EXPECT_EQ(Money::fromDouble(income.rows[1][1].toDouble()), rub("43700"));
    EXPECT_EQ(Money::fromDouble(income.rows[1][3].toDouble()), rub("5550"));

    const fb::Table lgot =
        rows(QStringLiteral("select vicnp, kol114 from nd_lgot where idn=? and god=2012 and mes=3"), {idn});
    ASSERT_EQ(lgot.rows.size(), 1u);
    EXPECT_EQ(Money::fromDouble(lgot.rows[0][0].toDouble()), rub("500"));
    EXPECT_EQ(lgot.rows[0][1].toInt(), 2); // 2 800 of 1 400 a child
}

TEST_F(EsnCardStore, SavingAgainReplacesTheMonthsRow) {
    ASSERT_EQ(saveCard(dm(), row(3, "10000")), MonthWrite::Written);
    CardRow again = row(3, "12000");
    // The second save has sick pay, so both income codes are written. A count of two afterwards
    // shows that the month's register rows were replaced, not added to.
    again.amounts.Boln = rub("500");
    ASSERT_EQ(saveCard(dm(), again), MonthWrite::Written);
    const fb::Table esn =
        rows(QStringLiteral("select vsego from esn where idn=? and god=2012 and mes=3"), {idn});
    ASSERT_EQ(esn.rows.size(), 1u);
    EXPECT_EQ(esn.rows[0][0].toDouble(), 12000.0);
    EXPECT_EQ(rows(QStringLiteral("select kodnac from nd_doxn where idn=? and god=2012 and mes=3"), {idn})
                  .rows.size(),
              2u);
}

TEST_F(EsnCardStore, FailedSaveKeepsTheStoredMonthAndWritesNoRegisters) {
    ASSERT_EQ(saveCard(dm(), row(3, "10000")), MonthWrite::Written);
    CardRow bad = row(3, "20000");
    bad.daysBoln = 70000; // more than the days column holds: the insert fails
    EXPECT_EQ(saveCard(dm(), bad), MonthWrite::Failed);
    // The failure shows exactly one dialog, the rollback text, and nothing else.
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    const fb::Table esn =
        rows(QStringLiteral("select vsego from esn where idn=? and god=2012 and mes=3"), {idn});
    ASSERT_EQ(esn.rows.size(), 1u) << "the delete was rolled back with the insert";
    EXPECT_EQ(esn.rows[0][0].toDouble(), 10000.0);
    const fb::Table income =
        rows(QStringLiteral("select sumnac from nd_doxn where idn=? and god=2012 and mes=3 and kodnac=?"),
             {idn, kIncomePay});
    // The ОПЛ register still holds the first save's 10 000; nothing of the failed 20 000 reached
    // it.
    ASSERT_EQ(income.rows.size(), 1u);
    EXPECT_EQ(income.rows[0][0].toDouble(), 10000.0);
}

TEST_F(EsnCardStore, OpeningAStoredMonth) {
    CardRow withheld = row(3, "15000");
    withheld.udReal = rub("1768");
    withheld.amounts.deductions = deductions({{103, "500"}, {114, "1400"}});
    ASSERT_EQ(saveCard(dm(), withheld), MonthWrite::Written);
    // Opening a saved month returns its stored amounts together with the deductions and the
    // withheld tax that were saved with it.
    const CardOpening o = openCard(dm(), idn, 2012, 3, kEmployer);
    ASSERT_TRUE(o.stored);
    EXPECT_EQ(o.stored->Vsego, rub("15000"));
    EXPECT_EQ(o.deductions, deductions({{103, "500"}, {114, "1400"}}));
    EXPECT_EQ(o.udReal, rub("1768"));
    // No obj_revoke row exists for March, so the month is open.
    EXPECT_FALSE(o.closed);
}

TEST_F(EsnCardStore, EarlierMonthsAreReadAfreshAtEveryOpening) {
    storeMonth(2012, 1, "10000", "1000", "300", "0", "0", "1300");
    storeMonth(2012, 2, "12000", "0", "200", "0", "0", "1560");
    storeMonth(2012, 4, "99999"); // a later month counts for nothing
    storeMonth(2011, 12, "77777");
    // A second opening must give the same totals, not totals added onto the first opening's.
    for (int opening = 0; opening < 2; ++opening) {
        const CardOpening o = openCard(dm(), idn, 2012, 3, kEmployer);
        EXPECT_EQ(o.earlier.Vsego, rub("22000")) << opening;
        EXPECT_EQ(o.earlier.Boln, rub("1000")) << opening;
        EXPECT_EQ(o.earlier.Pos3, rub("500")) << opening;
        // The taxable total is 22 000 less the 500 of Pos3, with the 1 000 of sick pay kept. The
        // withheld total is 1 300 + 1 560 = 2 860.
        EXPECT_EQ(o.earlierTax.taxable, rub("21500")) << opening;
        EXPECT_EQ(o.earlierTax.withheld, rub("2860")) << opening;
    }
    // For January nothing comes before it in the year, and the December 2011 row is not carried
    // in.
    const CardOpening january = openCard(dm(), idn, 2012, 1, kEmployer);
    EXPECT_EQ(january.earlier.Vsego, Money());
    EXPECT_EQ(january.earlierTax.taxable, Money());
}

TEST_F(EsnCardStore, MonthWithoutARowProposesThePreviousMonthsDeductions) {
    storeMonth(2012, 2, "10000", "0", "0", "500", "1400");
    storeMonth(2011, 12, "10000", "0", "0", "400", "1000");
    // March has no stored row, so stored stays empty and February's deductions are proposed.
    const CardOpening march = openCard(dm(), idn, 2012, 3, kEmployer);
    EXPECT_FALSE(march.stored);
    EXPECT_EQ(march.deductions, deductions({{103, "500"}, {114, "1400"}}));
    EXPECT_EQ(march.udReal, Money());
    // The previous month of January is December of the year before.
    const CardOpening january = openCard(dm(), idn, 2012, 1, kEmployer);
    EXPECT_EQ(january.deductions, deductions({{103, "400"}, {114, "1000"}}));
    // Only the month just before is looked at; an earlier stored month is not used.
    const CardOpening may = openCard(dm(), idn, 2012, 5, kEmployer);
    EXPECT_EQ(may.deductions, DeductionAmounts{}) << "April has no row: nothing is proposed";
}

TEST_F(EsnCardStore, ClosedMonthIsReported) {
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into obj_revoke (tabl, god, mes, rab, is_revoke) values (?, 2012, 3, ?, 1)"),
               {QStringLiteral("esn"), kEmployer});
    }));
    // A revoke flag on table "esn" for March and this employer closes that month only.
    EXPECT_TRUE(openCard(dm(), idn, 2012, 3, kEmployer).closed);
    EXPECT_FALSE(openCard(dm(), idn, 2012, 4, kEmployer).closed);
}
