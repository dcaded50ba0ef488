// Finding an employee's rate row: the 2015 rows of the upgrade and the worked case of a base of
// 10 000, the sex digit, an age-group-3 row, the health-care lookup, no row at all, and the
// one-query reading of a whole month agreeing with the lookup employee by employee.
#include "app/browse_query.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/upgrade.h"
#include "data/working_period.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/contributions_store.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The employer number shared by every insert, view and query of these tests, so that the month's
// reading and the single lookups see the same employees.
constexpr int kEmployer = 1;

// Rates are compared as Money in units of 0.0001, so units(2200) is the 22 % rate that gives 2 200
// on a base of 10 000.
Money units(qint64 u) {
    return Money::fromUnits(u);
}

// The flag strings default to twelve '0' characters, one per month, so the employee is neither
// disabled nor under the simplified regime in any month.
EmployeeForRates employee(const char* pol, QDate born, const char* disabled = "000000000000",
                          const char* simplified = "000000000000") {
    return EmployeeForRates{QString::fromUtf8(pol), born, QString::fromLatin1(disabled),
                            QString::fromLatin1(simplified)};
}

// SetUp keeps a copy of the session and TearDown puts it back, because createView writes the
// current year and employer into it.
class ContributionRatesStore : public ::testing::Test {
protected:
    void SetUp() override { m_session = session(); }
    void TearDown() override { session() = m_session; }

    // A rate row of a year no upgrade writes, so that its values tell which row was found.
    void addRateRow(const char* group, int year, const char* pol, const char* from, const char* to, int strah,
                    int nakop, double fcc, double fccNp, int regime) {
        // The integer strah and nakop come back as percent rates: strah 10 gives an InsuranceRate
        // of units(1000), and fcc 2.9 gives an FssRate of units(290). The threshold and the fomc
        // and tomc rates are the same in every row written here.
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral(
                       "insert into type_strah (idn, god, pol, date_start, date_end, strah, nakop, porog, "
                       "sum_porog, proc_porog, sum_porog_nakop, proc_porog_nakop, fcc, fcc_100, fomc, "
                       "fomc_100, tomc, tomc_100, fed_b, fcc_np, type_nalog) values "
                       "(?, ?, ?, ?, ?, ?, ?, 500000, 0, 0, 0, 0, ?, 0, 5.1, 0, 1.5, 0, 0, ?, ?)"),
                   {group, year, pol, from, to, strah, nakop, fcc, fccNp, regime});
        }));
    }

    // Each call numbers the surname afresh through m_people, so the employees differ. It prepares
    // the year's employee tables before the insert, which runs in its own unit of work.
    void addPerson(int year, const char* pol, QDate born, const char* disabled = "000000000000",
                   const char* simplified = "000000000000") {
        NewEmployee p;
        p.fam = QStringLiteral("Работник%1").arg(++m_people);
        p.ima = QStringLiteral("Имя");
        p.otch = QStringLiteral("Отчество");
        p.pol = QString::fromUtf8(pol);
        p.dateRoj = born;
        p.typeNalog = QStringLiteral("1");
        p.isInvalid = QString::fromLatin1(disabled);
        p.uprNalog = QString::fromLatin1(simplified);
        prepareEmployeeTables(db.dm(), year, kEmployer);
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { addEmployee(u, p, year, kEmployer); }));
    }

    // The session's year and employer are set before the year view is built. They stay set for the
    // readings that follow, until TearDown restores the session.
    void createView(int year) {
        session().CurrYear = QString::number(year);
        session().CurrOrg = kEmployer;
        CreateYearView(db.dm(), kEmployer);
    }

    // The single lookup for every row of the employee query, as the windows make it.
    std::vector<EmployeeRates> oneByOne(int year, std::optional<int> regime) {
        BrowseQuery personal(QStringLiteral("Personal"));
        personal.setSql(personalSqlForYear(year, kEmployer));
        personal.open(db.dm());
        std::vector<EmployeeRates> result;
        // Each row is made current before employeeForRates reads it. A given regime picks the
        // regime lookup; no regime picks the health-care lookup, which takes none.
        for (int row = 0; row < personal.rowCount(); ++row) {
            personal.setCurrentRow(row);
            const EmployeeForRates e = employeeForRates(personal);
            result.push_back(EmployeeRates{int(personal.field(QStringLiteral("IDN")).toInt()),
                                           regime ? FindContributionRates(db.dm(), e, year, *regime)
                                                  : FindContributionRatesHealthCare(db.dm(), e, year)});
        }
        // The rows are sorted by idn so that the test can compare them with the month's reading
        // index by index, idn against idn.
        std::sort(result.begin(), result.end(),
                  [](const EmployeeRates& a, const EmployeeRates& b) { return a.idn < b.idn; });
        return result;
    }

    TestDb db;

private:
    Session m_session;
    int m_people = 0;
};

// The fifteen Money fields are walked through pointers to members; the index printed on a failure
// names the field by its place in this array.
void expectSameRates(const ContributionRates& a, const ContributionRates& b, int idn) {
    const Money ContributionRates::*fields[] = {&ContributionRates::InsuranceRate,
                                                &ContributionRates::FundedRate,
                                                &ContributionRates::Threshold,
                                                &ContributionRates::ThresholdSum,
                                                &ContributionRates::ThresholdSumFunded,
                                                &ContributionRates::AboveThresholdRate,
                                                &ContributionRates::AboveThresholdRateFunded,
                                                &ContributionRates::FssRate,
                                                &ContributionRates::FssReducedRate,
                                                &ContributionRates::FfomsRate,
                                                &ContributionRates::FfomsReducedRate,
                                                &ContributionRates::TfomsRate,
                                                &ContributionRates::TfomsReducedRate,
                                                &ContributionRates::FederalBudgetRate,
                                                &ContributionRates::AccidentRate};
    for (size_t i = 0; i < std::size(fields); ++i)
        EXPECT_EQ(a.*fields[i], b.*fields[i]) << "employee " << idn << ", rate field " << i;
    // Beside the rates, the age group, both month-flag strings and whether a row was found must
    // agree.
    EXPECT_EQ(a.AgeGroup, b.AgeGroup) << idn;
    EXPECT_EQ(a.DisabledByMonth, b.DisabledByMonth) << idn;
    EXPECT_EQ(a.SimplifiedByMonth, b.SimplifiedByMonth) << idn;
    EXPECT_EQ(a.found, b.found) << idn;
}

TEST_F(ContributionRatesStore, TheRowsOf2015AndTheWorkedCase) {
    // The upgrade writes the 2015 rows. Its messages are cleared so that the final check sees only
    // what the lookup and the computation say.
    runSchemaUpgrade(db.dm());
    db.dialogs().messages.clear();

    const ContributionRates r = FindContributionRates(db.dm(), employee("М", QDate(1960, 4, 12)), 2015, 1);
    ASSERT_TRUE(r.found);
    EXPECT_EQ(r.AgeGroup, 1);
    EXPECT_EQ(r.InsuranceRate, units(2200));
    EXPECT_EQ(r.FundedRate, Money());
    EXPECT_EQ(r.Threshold, Money::fromRoubles(711000));
    // ThresholdSum is 22 % of the threshold: 711 000 × 0.22 = 156 420.
    EXPECT_EQ(r.ThresholdSum, Money::fromRoubles(156420));
    EXPECT_EQ(r.AboveThresholdRate, units(1000));
    EXPECT_EQ(r.FssRate, units(290));
    EXPECT_EQ(r.FssReducedRate, units(100));
    EXPECT_EQ(r.FfomsRate, units(510));
    EXPECT_EQ(r.FfomsReducedRate, units(60));
    EXPECT_EQ(r.TfomsRate, Money());
    EXPECT_EQ(r.TfomsReducedRate, units(50));
    EXPECT_EQ(r.FederalBudgetRate, Money());
    EXPECT_EQ(r.AccidentRate, units(20));

    // A base of 10 000 in June, with no contract pay and ESN type 1, gives 22 % = 2 200 in S14,
    // 5.1 % = 510 to FFOMC, 2.9 % = 290 to FCC and 0.2 % = 20 to FCC_NP. Group 1 leaves the other
    // pension columns empty.
    const Contributions c = ComputeContributions(r, 6, Money::fromRoubles(10000), Money(), 1);
    EXPECT_EQ(c.S14, Money::fromRoubles(2200));
    EXPECT_EQ(c.FFOMC, Money::fromRoubles(510));
    EXPECT_EQ(c.FCC, Money::fromRoubles(290));
    EXPECT_EQ(c.FCC_NP, Money::fromRoubles(20));
    EXPECT_EQ(c.FED_B, Money()) << "no federal-budget part since 2010";
    EXPECT_EQ(c.TFOMC, Money());
    EXPECT_EQ(c.S12 + c.N2 + c.S11 + c.N3, Money());
    EXPECT_TRUE(db.dialogs().messages.isEmpty());

    struct Case {
        const char* what;
        const char* pol;
        QDate born;
        int regime, group;
        qint64 insurance, fss, accident;
    };
    // The birth ranges meet between 31 Dec 1966 (group 1) and 1 Jan 1967 (group 2). Regime 2 finds
    // a row with a 20 % pension rate and no social-insurance or accident rate.
    const Case cases[] = {
        {"the last day of the older range", "М", QDate(1966, 12, 31), 1, 1, 2200, 290, 20},
        {"the first day of the younger range", "Ж", QDate(1967, 1, 1), 1, 2, 2200, 290, 20},
        {"regime 2: the reduced pension rate, no social insurance", "М", QDate(1960, 4, 12), 2, 1, 2000, 0,
         0},
    };
    for (const Case& k : cases) {
        const ContributionRates found =
            FindContributionRates(db.dm(), employee(k.pol, k.born), 2015, k.regime);
        EXPECT_EQ(found.AgeGroup, k.group) << k.what;
        EXPECT_EQ(found.InsuranceRate, units(k.insurance)) << k.what;
        EXPECT_EQ(found.FssRate, units(k.fss)) << k.what;
        EXPECT_EQ(found.AccidentRate, units(k.accident)) << k.what;
    }
}

TEST_F(ContributionRatesStore, SexDigitGroupThreeAndTheHealthCareLookup) {
    // The two group-1 rows of 2030 differ only in the sex digit and their strah, so the
    // InsuranceRate shows which one matched. The third row is of group 3, for those born 1967 to
    // 2012.
    addRateRow("1", 2030, "1", "01-JAN-1901", "31-DEC-1966", 10, 0, 2.9, 0.4, 1);
    addRateRow("1", 2030, "2", "01-JAN-1901", "31-DEC-1966", 20, 0, 2.9, 0.4, 1);
    addRateRow("3", 2030, "1", "01-JAN-1967", "31-DEC-2012", 16, 6, 2.9, 0.4, 1);

    struct Case {
        const char* pol;
        qint64 insurance;
    };
    // Of these four, only "Ж" finds the digit-2 row; "М", an empty sex and an unknown letter all
    // get the digit-1 row at 10 %.
    for (const Case& c : {Case{"М", 1000}, Case{"", 1000}, Case{"X", 1000}, Case{"Ж", 2000}}) {
        EXPECT_EQ(FindContributionRates(db.dm(), employee(c.pol, QDate(1950, 1, 1)), 2030, 1).InsuranceRate,
                  units(c.insurance))
            << c.pol;
    }

    // Born 1980, the employee falls in the group-3 row. On 10 000, strah 16 and nakop 6 give S11 1
    // 600 and N3 600, fcc_np 0.4 gives 40 and tomc 1.5 gives 150, while S14, S12 and N2 stay
    // empty.
    const ContributionRates young = FindContributionRates(db.dm(), employee("М", QDate(1980, 7, 7)), 2030, 1);
    EXPECT_EQ(young.AgeGroup, 3);
    const Contributions c = ComputeContributions(young, 1, Money::fromRoubles(10000), Money(), 1);
    EXPECT_EQ(c.S11, Money::fromRoubles(1600));
    EXPECT_EQ(c.N3, Money::fromRoubles(600));
    EXPECT_EQ(c.S14 + c.S12 + c.N2, Money());
    EXPECT_EQ(c.FCC_NP, Money::fromRoubles(40));
    EXPECT_EQ(c.TFOMC, Money::fromRoubles(150));

    // The health-care lookup asks for no regime and reads no accident rate.
    const ContributionRates health =
        FindContributionRatesHealthCare(db.dm(), employee("М", QDate(1980, 7, 7)), 2030);
    EXPECT_EQ(health.AgeGroup, 3);
    EXPECT_EQ(health.FssRate, units(290));
    EXPECT_EQ(health.AccidentRate, Money());
    // No 2030 row has regime 2, so the regime lookup finds nothing. Its message is cleared so that
    // the health-care lookup, which asks for no regime, is seen to find the row without saying
    // anything.
    EXPECT_FALSE(FindContributionRates(db.dm(), employee("М", QDate(1980, 7, 7)), 2030, 2).found);
    db.dialogs().messages.clear();
    EXPECT_TRUE(FindContributionRatesHealthCare(db.dm(), employee("М", QDate(1980, 7, 7)), 2030).found);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

// Each case lacks a row in its own way. Then found is false, the age group is 0, every column of
// the computation is 0, and exactly one message names the year and the date of birth.
TEST_F(ContributionRatesStore, NoRowGivesZeroRatesAndSaysSo) {
    struct Case {
        const char* what;
        EmployeeForRates employee;
        int year;
    };
    const Case cases[] = {
        {"a year without rows", employee("М", QDate(1960, 1, 1)), 2031},
        {"born after the last range", employee("М", QDate(2013, 1, 1)), 2014},
        {"no date of birth", employee("Ж", QDate()), 2014},
    };
    for (const Case& c : cases) {
        db.dialogs().messages.clear();
        const ContributionRates r = FindContributionRates(db.dm(), c.employee, c.year, 1);
        EXPECT_FALSE(r.found) << c.what;
        EXPECT_EQ(r.AgeGroup, 0) << c.what;
        const Contributions k = ComputeContributions(r, 1, Money::fromRoubles(10000), Money(), 1);
        for (Money m : {k.S14, k.S12, k.N2, k.S11, k.N3, k.FED_B, k.FFOMC, k.TFOMC, k.FCC, k.FCC_NP})
            EXPECT_EQ(m, Money()) << c.what;
        EXPECT_EQ(db.dialogs().messages, QStringList{missingRatesMessage(c.year, c.employee.birthDate)})
            << c.what;
    }
}

// Six employees of 2015, the last one born after every range. The month's reading and the
// one-by-one lookups must agree for both regimes.
TEST_F(ContributionRatesStore, OneQueryForTheMonthFindsWhatTheLookupFinds) {
    runSchemaUpgrade(db.dm());
    // March is flagged as disabled for the first employee, and June to December as simplified for
    // the second, so that the flag strings are seen to come through the reading.
    addPerson(2015, "М", QDate(1960, 4, 12), "001000000000");
    addPerson(2015, "Ж", QDate(1966, 12, 31), "000000000000", "000001111111");
    addPerson(2015, "Ж", QDate(1967, 1, 1));
    addPerson(2015, "М", QDate(1985, 2, 28));
    addPerson(2015, "", QDate(1975, 9, 9));
    addPerson(2015, "М", QDate(2013, 3, 3)); // no rate row
    createView(2015);

    for (int regime : {1, 2}) {
        db.dialogs().messages.clear();
        // The reading of the whole month stays silent even for the employee without a row, while
        // the lookups made after it say so once.
        const std::vector<EmployeeRates> all = readRatesOfYearView(db.dm(), 2015, kEmployer, regime);
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "the month's reading shows nothing";
        const std::vector<EmployeeRates> single = oneByOne(2015, regime);
        // The test expects the idn order to follow the order of addPerson: index 0 is the 1960
        // man, index 1 the woman born 1966, and index 5 the one born 2013.
        ASSERT_EQ(all.size(), 6u);
        ASSERT_EQ(single.size(), all.size());
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_EQ(all[i].idn, single[i].idn);
            expectSameRates(all[i].rates, single[i].rates, all[i].idn);
        }
        EXPECT_EQ(all[0].rates.DisabledByMonth, QStringLiteral("001000000000"));
        EXPECT_EQ(all[1].rates.SimplifiedByMonth, QStringLiteral("000001111111"));
        EXPECT_FALSE(all[5].rates.found);
        EXPECT_EQ(db.dialogs().messages.size(), 1) << "the lookup says when there is no row";
    }

    // The health-care installation keeps one regime; its lookup reads no accident rate.
    ASSERT_TRUE(db.dm().runUnit(
        [](UnitOfWork& u) { u.exec(QStringLiteral("delete from type_strah where type_nalog=2")); }));
    // With the regime-2 rows deleted, the month is read with no regime and compared with the
    // health-care lookup. The 1960 man keeps the 2.9 % social-insurance rate but has no accident
    // rate.
    const std::vector<EmployeeRates> all = readRatesOfYearView(db.dm(), 2015, kEmployer, std::nullopt);
    const std::vector<EmployeeRates> single = oneByOne(2015, std::nullopt);
    ASSERT_EQ(single.size(), all.size());
    for (size_t i = 0; i < all.size(); ++i)
        expectSameRates(all[i].rates, single[i].rates, all[i].idn);
    EXPECT_EQ(all[0].rates.AccidentRate, Money());
    EXPECT_EQ(all[0].rates.FssRate, units(290));
}

} // namespace
