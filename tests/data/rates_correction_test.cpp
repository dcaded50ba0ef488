// The rates and deductions of 2015-2017: a new database and one that ran the earlier figures of
// the upgrade list end with the same, lawful, figures; and a 2016 month computes with them.
#include "data/TDM.h"
#include "data/upgrade.h"
#include "support/test_env.h"
#include "taxes/contributions.h"
#include "taxes/contributions_store.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The figures of 2015-2017 as a table of text, row by row, to compare two databases.
QStringList figures(TDM& dm) {
    // Fetches the 2015-2017 rows of both tables ordered on fixed keys, so two databases that hold
    // the same figures give the same list whatever order the rows were written in; rates come
    // first, then deductions.
    QStringList lines;
    const fb::Table rates = dm.Temp.fetchAll(QStringLiteral(
        "select god, idn, pol, type_nalog, strah, porog, sum_porog, proc_porog, fed_b, fcc, fomc, fcc_np "
        "from type_strah where god in ('2015','2016','2017') order by god, type_nalog, idn, pol"));
    const fb::Table deductions = dm.Temp.fetchAll(QStringLiteral(
        "select god, vid, val, porog, opisanie from spr_nalog where god between 2015 and 2017 order by god, vid"));
    // Temp is closed once both tables are fetched; the rows are already held in the returned
    // fb::Table values.
    dm.Temp.close();
    for (const fb::Table* t : {&rates, &deductions})
        for (const fb::Row& r : t->rows) {
            QStringList cells;
            for (const fb::Value& v : r)
                cells << v.toString();
            // Cells are joined with '|', which lets the first test find a ceiling as "|415000|"
            // inside a line.
            lines << cells.join(u'|');
        }
    return lines;
}

// The upgrade reads its stored version from row idn=10 of spr_univer, so writing it here decides
// which upgrade rows run next; an ASSERT failure inside this void helper only returns from the
// helper.
void setVersion(TDM& dm, int version) {
    ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_univer set val=? where idn=10"), {QString::number(version)});
    }));
}

// What rows 181-240 of earlier programs left: a federal-budget rate of 20 %, the 2010 ceiling, the
// single amounts for the double deductions and one limit for all years.
void putBackTheEarlierFigures(TDM& dm) {
    // Rewrites the three years' rates, the four double-deduction codes and the 2016-2017 limits,
    // together with the matching text inside the descriptions, so both the numbers and the texts
    // differ from the lawful rows.
    ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("update type_strah set fed_b=20, porog=415000, sum_porog=39200, proc_porog=5.5 "
                              "where god in ('2015','2016','2017')"));
        u.exec(QStringLiteral("update spr_nalog set val=2000, opisanie=replace(opisanie, 'Величина = 2800 р.', "
                              "'Величина = 2000 р.') where god between 2015 and 2017 and vid in "
                              "('118','119','122','123')"));
        u.exec(QStringLiteral("update spr_nalog set porog=280000, opisanie=replace(opisanie, '(до 350000 р.)', "
                              "'(до 280000 р.)') where god between 2016 and 2017"));
    }));
}

} // namespace

TEST(RatesCorrection, NewDatabaseAndOneAtTheEarlierLastVersionEndTheSame) {
    TestDb fresh;
    const UpgradeOutcome outcome = runSchemaUpgrade(fresh.dm());
    // A new database stores version 180, the first row of the upgrade list, so every row runs.
    EXPECT_EQ(outcome.from, 180);
    EXPECT_EQ(outcome.to, upgradeList().back().ver);
    EXPECT_EQ(outcome.failed, 0);
    const QStringList lawful = figures(fresh.dm());
    // 8 rate rows a year and 12 deduction rows a year over three years: 3 × 8 = 24 and 3 × 12 =
    // 36.
    ASSERT_EQ(lawful.size(), 24 + 36);

    // A database that ran rows 181-240 as they were and stopped at 240.
    TestDb upgraded;
    // The database is taken to the last version first and then given the earlier figures, and its
    // version is set back to 240, the last row before the corrections.
    setVersion(upgraded.dm(), 180);
    runSchemaUpgrade(upgraded.dm());
    putBackTheEarlierFigures(upgraded.dm());
    setVersion(upgraded.dm(), 240);
    const QStringList before = figures(upgraded.dm());
    EXPECT_NE(before, lawful);
    // The first line is a 2015 rate row whose sixth cell is porog, so the earlier ceiling shows as
    // "|415000|".
    EXPECT_TRUE(before.first().contains(QStringLiteral("|415000|"))) << before.first().toStdString();

    // Only the rows after 240 run, so they alone must bring the figures back to those of a new
    // database.
    const UpgradeOutcome corrected = runSchemaUpgrade(upgraded.dm());
    EXPECT_EQ(corrected.from, 240);
    EXPECT_EQ(corrected.to, upgradeList().back().ver);
    EXPECT_EQ(corrected.failed, 0);
    EXPECT_EQ(figures(upgraded.dm()), lawful);
    EXPECT_TRUE(upgraded.dialogs().messages.isEmpty()) << upgraded.dialogs().messages.join(u'|').toStdString();
}

TEST(RatesCorrection, LawfulFiguresOfEachYear) {
    TestDb db;
    runSchemaUpgrade(db.dm());
    // One year's expected ceiling, double deduction and limit; sum_porog is derived from the
    // ceiling below.
    const struct {
        int year;
        double ceiling, doubleDeduction, limit;
    } years[] = {{2015, 711000, 2800, 280000}, {2016, 796000, 2800, 350000}, {2017, 876000, 2800, 350000}};
    for (const auto& y : years) {
        SCOPED_TRACE(y.year);
        const fb::Table rates = db.dm().Temp.fetchAll(
            QStringLiteral("select fed_b, porog, sum_porog, proc_porog from type_strah where god=?"),
            {QString::number(y.year)});
        ASSERT_EQ(rates.rows.size(), 8u);
        for (const fb::Row& r : rates.rows) {
            EXPECT_DOUBLE_EQ(r[0].toDouble(), 0);
            EXPECT_DOUBLE_EQ(r[1].toDouble(), y.ceiling);
            // 22 % of the ceiling, e.g. 711000 × 0.22 = 156420 for 2015.
            EXPECT_DOUBLE_EQ(r[2].toDouble(), y.ceiling * 0.22);
            EXPECT_DOUBLE_EQ(r[3].toDouble(), 10);
        }
        for (const char* vid : {"118", "119", "122", "123"}) {
            const fb::Table d = db.dm().Temp.fetchAll(
                QStringLiteral("select val, porog, opisanie from spr_nalog where god=? and vid=?"), {y.year, vid});
            ASSERT_EQ(d.rows.size(), 1u) << vid;
            EXPECT_DOUBLE_EQ(d.rows[0][0].toDouble(), y.doubleDeduction) << vid;
            EXPECT_DOUBLE_EQ(d.rows[0][1].toDouble(), y.limit) << vid;
            EXPECT_TRUE(d.rows[0][2].toString().startsWith(
                QStringLiteral("Величина = 2800 р. (до %1 р.)").arg(int(y.limit))))
                << d.rows[0][2].toString().toStdString();
        }
        // Counts every row of the year with another limit, not only the four double-deduction
        // codes checked above.
        EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from spr_nalog where god=? and porog<>?"),
                                      {y.year, y.limit})
                      .toInt(),
                  0);
    }
    db.dm().Temp.close();
}

TEST(RatesCorrection, A2016MonthOwesNoFederalBudgetPart) {
    TestDb db;
    runSchemaUpgrade(db.dm());
    // A man born in 1960 at an employer of the general regime: group 1 of 2016.
    const ContributionRates rates = FindContributionRates(
        db.dm(), EmployeeForRates{QStringLiteral("М"), QDate(1960, 4, 2), QStringLiteral("000000000000"),
                                  QStringLiteral("000000000000")},
        2016, 1);
    ASSERT_TRUE(rates.found);
    // With 10000 roubles and the group 1 general-regime rates: 22 % gives 2200, 5.1 % gives 510,
    // 2.9 % gives 290 and 0.2 % gives 20.
    const Contributions c = ComputeContributions(rates, 3, Money::fromRoubles(10000), Money(), 1);
    // fed_b is 0 for these years, so the federal-budget part is zero.
    EXPECT_EQ(c.FED_B, Money());
    EXPECT_EQ(c.S14, Money::fromRoubles(2200));
    EXPECT_EQ(c.FFOMC, Money::fromRoubles(510));
    EXPECT_EQ(c.FCC, Money::fromRoubles(290));
    EXPECT_EQ(c.FCC_NP, Money::fromRoubles(20));
}
