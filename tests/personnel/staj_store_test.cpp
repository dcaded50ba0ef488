// Work periods and conversion periods in a created database: numbering, the years that keep a
// table of their own, refusals, the presets and deletions.
#include "personnel/staj/conversion_store.h"
#include "personnel/staj/period_store.h"
#include "staj_fixture.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

using namespace staj;
using stajfix::count;

// Only the dates and the department are set; every other field keeps its default from WorkPeriod.
WorkPeriod period(QDate begin, QDate end, const char* podr = "") {
    WorkPeriod p;
    p.begin = begin;
    p.end = end;
    p.podr = QString::fromUtf8(podr);
    return p;
}

// Each helper wraps one store call in its own unit, so each step is committed before the next
// assertion reads it.
class StajStore : public ::testing::Test {
protected:
    TestDb db;
    TDM& dm() { return db.dm(); }
    int add(const PeriodScope& scope, const WorkPeriod& p) {
        int n = 0;
        dm().runUnitOrThrow([&](UnitOfWork& u) { n = addPeriod(u, scope, p); });
        return n;
    }
    void change(const PeriodScope& scope, const WorkPeriod& p) {
        dm().runUnitOrThrow([&](UnitOfWork& u) { changePeriod(u, scope, p); });
    }
    void remove(const PeriodScope& scope, int number) {
        dm().runUnitOrThrow([&](UnitOfWork& u) { removePeriod(u, scope, number); });
    }
};

TEST_F(StajStore, AnEarlierDatedPeriodGetsANewNumberAndChangesTouchOneRow) {
    // The scope is used as person, year, employer: {5, 2011, 1} is another year and {5, 2012, 2}
    // another employer.
    const PeriodScope scope{5, 2012, 1};
    // Numbers follow the order of adding: the later-dated period added first gets 1, the
    // earlier-dated one added second gets 2.
    EXPECT_EQ(add(scope, period(QDate(2012, 7, 1), QDate(2012, 12, 31), "второй")), 1);
    EXPECT_EQ(add(scope, period(QDate(2012, 1, 1), QDate(2012, 6, 30), "первый")), 2);
    // Another employer's and another year's periods neither share nor take the numbers.
    EXPECT_EQ(add({5, 2012, 2}, period(QDate(2012, 1, 1), QDate(2012, 3, 1))), 1);
    EXPECT_EQ(add({5, 2011, 1}, period(QDate(2011, 1, 1), QDate(2011, 3, 1))), 1);

    const fb::Table list = loadPeriods(dm(), scope);
    ASSERT_EQ(list.rows.size(), 2u);
    WorkPeriod first = periodAt(list, 0); // by date: the one added last
    EXPECT_EQ(first.number, 2);
    EXPECT_EQ(first.podr, u"первый");

    // Three fields change at once, and the count shows only one STAJ row took the new OSOB_USL.
    first.end = QDate(2012, 6, 15);
    first.osobUsl = QStringLiteral("ЗП12Б");
    first.itsDop1 = 3;
    change(scope, first);
    EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from STAJ where OSOB_USL=?"), {QStringLiteral("ЗП12Б")}), 1);
    EXPECT_EQ(periodAt(loadPeriods(dm(), scope), 0), first);
    EXPECT_EQ(periodAt(loadPeriods(dm(), scope), 1).podr, u"второй");

    // Deleting the first-numbered period leaves a gap; the next one takes the largest + 1.
    remove(scope, 1);
    EXPECT_EQ(add(scope, period(QDate(2012, 7, 1), QDate(2012, 7, 31))), 3);
    // Four rows for person 5: scope's two minus the removed one, plus the new one, plus one each
    // for the other employer and the other year.
    EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from STAJ where IDN=5")), 4);
}

TEST_F(StajStore, YearsBefore2003KeepTheirPeriodsInTheirOwnTable) {
    for (const int year : {2001, 2002}) {
        SCOPED_TRACE(year);
        // After this call the year's STAJ2001 or STAJ2002 table can take periods.
        preparePeriods(dm(), year); // 2001 is made here, as the window's opening makes it
        const QString table = QStringLiteral("STAJ%1").arg(year);
        const PeriodScope scope{7, year, 1};
        EXPECT_EQ(add(scope, period(QDate(year, 6, 1), QDate(year, 9, 30))), 1);
        EXPECT_EQ(add(scope, period(QDate(year, 1, 1), QDate(year, 5, 31))), 2);
        // Person 8 in the same year starts again at 1, so numbering is per person in these tables
        // too.
        EXPECT_EQ(add({8, year, 1}, period(QDate(year, 1, 1), QDate(year, 2, 1))), 1);

        // The list is ordered by date, so index 1 is the June–September period, added first with
        // number 1.
        WorkPeriod p = periodAt(loadPeriods(dm(), scope), 1);
        ASSERT_EQ(p.number, 1);
        p.osobUsl = QStringLiteral("ЗП12А");
        p.prof = QStringLiteral("Ткач");
        change(scope, p);
        EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from %1 where PROF=?").arg(table), {QStringLiteral("Ткач")}), 1);
        EXPECT_EQ(periodAt(loadPeriods(dm(), scope), 1), p);

        remove(scope, 2);
        const fb::Table left = loadPeriods(dm(), scope);
        ASSERT_EQ(left.rows.size(), 1u);
        EXPECT_EQ(periodAt(left, 0).number, 1);
        // Two rows: person 7's remaining period and person 8's period.
        EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from %1").arg(table)), 2); // person 8's stays
        // Nothing for these years lands in the main STAJ table.
        EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from STAJ")), 0);
    }
}

// Changing a 2002 period to condition ЗП12Г writes the February–April flags to PERSONAL.LGOT02, so
// the person must exist. The result has months 2, 3 and 4 set.
TEST_F(StajStore, In2002AChangeMarksThePreferentialMonths) {
    preparePeriods(dm(), 2002);
    stajfix::addPerson(dm(), {20, "Орлова", "Нина", "Ивановна", "24 01", "1", "N"});
    const PeriodScope scope{20, 2002, 1};
    add(scope, period(QDate(2002, 2, 1), QDate(2002, 4, 30)));
    WorkPeriod p = periodAt(loadPeriods(dm(), scope), 0);
    p.osobUsl = QStringLiteral("ЗП12Г");
    change(scope, p);
    EXPECT_EQ(dm().Temp.scalar(QStringLiteral("select LGOT02 from PERSONAL where IDN=20")).toString(), u"011100000000");
    // Temp is used directly here, so it is closed by hand as count would do.
    dm().Temp.close();
}

TEST_F(StajStore, AStartAfterTheEndIsRefusedOnSaving) {
    const PeriodScope scope{5, 2012, 1};
    // Adding a reversed period throws before any row is written.
    EXPECT_THROW(add(scope, period(QDate(2012, 5, 2), QDate(2012, 5, 1))), std::invalid_argument);
    add(scope, period(QDate(2012, 1, 1), QDate(2012, 1, 31)));
    WorkPeriod p = periodAt(loadPeriods(dm(), scope), 0);
    const WorkPeriod kept = p;
    p.begin = QDate(2012, 2, 1);
    // The refused change leaves the stored row equal to the copy taken before the edit.
    EXPECT_THROW(change(scope, p), std::invalid_argument);
    EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from STAJ")), 1);
    EXPECT_EQ(periodAt(loadPeriods(dm(), scope), 0), kept);
}

// With no conversion periods at all, the preset call returns false and writes nothing.
TEST_F(StajStore, PresetsTakeTheFactoryProfessionAndBothAreOneUnit) {
    stajfix::addNames(dm());
    stajfix::addPerson(dm(), {30, "Фомина", "Ия", "Петровна", "24 01", "1", "N"});
    bool added = true;
    dm().runUnitOrThrow([&](UnitOfWork& u) { added = addPresetPeriods(u, 30, Preset::Both); });
    EXPECT_FALSE(added);
    EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from KORR_STAJ")), 0);

    // Both organisation 3 periods are the factory ones; the later one, ending 1992, has profession
    // 7.
    stajfix::addConversionPeriod(dm(), 30, 1, 3, 8, QDate(1980, 1, 1), QDate(1985, 1, 1));
    stajfix::addConversionPeriod(dm(), 30, 2, 3, 7, QDate(1986, 1, 1), QDate(1992, 12, 31));
    stajfix::addConversionPeriod(dm(), 30, 1, 5, 8, QDate(2000, 4, 1), QDate(2000, 5, 1)); // later at org 5
    // The presets add an organisation 1 row and an organisation 5 row, both with profession 7 and
    // the ID 1 each gets at its organisation.
    dm().runUnitOrThrow([&](UnitOfWork& u) { added = addPresetPeriods(u, 30, Preset::Both); });
    EXPECT_TRUE(added);
    // The filter leaves out the two organisation 3 rows written by hand.
    const fb::Table rows = dm().Temp.fetchAll(QStringLiteral(
        "select ORG, ID, PROF, VIDDE, B_DATE, E_DATE from KORR_STAJ where IDN=30 and ORG in (1, 5) order by ORG, ID"));
    dm().Temp.close();
    ASSERT_EQ(rows.rows.size(), 3u);
    // Dates come back as dd.MM.yyyy strings, so each row is compared as one text.
    const auto row = [&](size_t i) {
        const fb::Row& r = rows.rows[i];
        return QStringLiteral("%1/%2/%3/%4/%5-%6").arg(r[0].toInt()).arg(r[1].toInt()).arg(r[2].toInt())
            .arg(r[3].toString(), r[4].toString(), r[5].toString());
    };
    EXPECT_EQ(row(0), u"1/1/7/РАБОТА/15.03.2000-31.12.2001");
    // The preset at organisation 5 starts in 1993, before the April 2000 row written by hand, so
    // it takes ID 1 and the older row moves to 2.
    EXPECT_EQ(row(1), u"5/1/7/РАБОТА/01.01.1993-14.03.2000"); // numbered again by date
    EXPECT_EQ(row(2), u"5/2/8/РАБОТА/01.04.2000-01.05.2000");

    // A failure after the first insert leaves neither.
    EXPECT_THROW(dm().runUnitOrThrow([&](UnitOfWork& u) {
        addPresetPeriods(u, 30, Preset::Both);
        throw std::runtime_error("stopped");
    }), std::runtime_error);
    // Five rows: three written by hand and two from the successful preset. The third preset call
    // is undone along with the thrown unit.
    EXPECT_EQ(count(dm(), QStringLiteral("select count(*) from KORR_STAJ where IDN=30")), 5);
}

TEST_F(StajStore, DeletingRenumbersAndTheLastOneTakesTheMark) {
    stajfix::addNames(dm());
    stajfix::addPerson(dm(), {40, "Зуева", "Ия", "Петровна", "24 01", "1", "N"});
    stajfix::addConversionPeriod(dm(), 40, 1, 3, 8, QDate(1980, 1, 1), QDate(1981, 1, 1));
    stajfix::addConversionPeriod(dm(), 40, 2, 3, 8, QDate(1982, 1, 1), QDate(1983, 1, 1));
    // conversionPeriods brings the organisation's name as ORG1 and a row key as UN, which is what
    // removeConversionPeriod takes.
    const fb::Table before = conversionPeriods(dm(), 40);
    ASSERT_EQ(before.rows.size(), 2u);
    EXPECT_EQ(before.rows[0][before.column(QStringLiteral("ORG1"))].toString(), u"Прядильная фабрика");
    const int first = int(before.rows[0][before.column(QStringLiteral("UN"))].toInt());
    dm().runUnitOrThrow([&](UnitOfWork& u) { removeConversionPeriod(u, first); });
    const fb::Table after = conversionPeriods(dm(), 40);
    ASSERT_EQ(after.rows.size(), 1u);
    // The remaining period, stored with ID 2, is renumbered to 1.
    EXPECT_EQ(after.rows[0][after.column(QStringLiteral("ID"))].toInt(), 1);
    // The person stays complete while one conversion period remains and loses the mark with the
    // last one.
    EXPECT_EQ(completedEmployees(dm()), 1);
    dm().runUnitOrThrow([&](UnitOfWork& u) {
        removeConversionPeriod(u, int(after.rows[0][after.column(QStringLiteral("UN"))].toInt()));
    });
    EXPECT_EQ(completedEmployees(dm()), 0);
}

} // namespace
