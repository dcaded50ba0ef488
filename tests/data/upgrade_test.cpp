// The schema and reference-data upgrade: which rows run from a stored version, a failing row,
// an unreadable version, and the rate and deduction rows the list brings.
#include "core/logs.h"
#include "data/TDM.h"
#include "data/upgrade.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

namespace {

// Every test shares one TestDb; the helpers read and write the stored version in spr_univer row
// idn=10 and count rows by year.
class UpgradeTest : public ::testing::Test {
protected:
    void setVersion(const QString& value) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update spr_univer set val=? where idn=10"), {value});
        }));
    }
    QString version() {
        return db.dm().Temp.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString();
    }
    qint64 count(const QString& sql) { return db.dm().Temp.scalar(sql).toInt(); }
    // Rate and deduction rows of one year; the year is put into the statement text.
    qint64 rates(int year) {
        return count(QStringLiteral("select count(*) from type_strah where god=%1").arg(year));
    }
    qint64 deductions(int year) {
        return count(QStringLiteral("select count(*) from spr_nalog where god=%1").arg(year));
    }

    TestDb db;
};

TEST_F(UpgradeTest, ListIsNumberedFrom180InGroups) {
    const std::vector<UpgradeRow> list = upgradeList();
    // Rows 180-240 make 61 entries, and the correction rows follow them.
    ASSERT_GT(list.size(), 61u);
    for (size_t i = 0; i < list.size(); ++i)
        EXPECT_EQ(list[i].ver, 180 + int(i));
    struct Group {
        int first, last;
        const char* descr;
    };
    // The groups cover 180-240 without a gap; every row in them commits.
    const Group groups[] = {{180, 180, "гни 2013"}, {181, 188, "новый 2015 год"},
                            {189, 200, "гни 2015"}, {201, 208, "новый 2016 год"},
                            {209, 220, "гни 2016"}, {221, 228, "новый 2017 год"},
                            {229, 240, "гни 2017"}};
    for (const Group& g : groups) {
        for (int ver = g.first; ver <= g.last; ++ver) {
            EXPECT_EQ(list[ver - 180].descr, QString::fromUtf8(g.descr)) << ver;
            EXPECT_TRUE(list[ver - 180].isCommit);
        }
    }
    // The corrections of 2015-2017 come after them: one row of rates and twelve of deductions a
    // year.
    const auto rowsOf = [&](const char* descr) {
        // Index 61 is version 241, so only the correction rows after the groups are counted.
        return std::count_if(list.begin() + 61, list.end(),
                             [&](const UpgradeRow& r) { return r.descr == QString::fromUtf8(descr); });
    };
    // One rate row a year gives 3, and twelve deduction rows a year give 36.
    EXPECT_EQ(rowsOf("тарифы 2015-2017 по закону"), 3);
    EXPECT_EQ(rowsOf("вычеты 2015-2017 по закону"), 36);
}

TEST_F(UpgradeTest, RunsTheRowsAfterTheStoredVersion) {
    struct Case {
        const char* stored;
        const char* after;
        int rates2015, rates2016, rates2017, deductions2015, deductions2016, deductions2017;
    };
    // The last version comes from the list, so the cases stay right when rows are added.
    const QString last = QString::number(upgradeList().back().ver);
    // The std::string outlives the cases, so the c_str pointers stored in them stay valid through
    // the loop.
    const std::string lastText = last.toStdString();
    // From 200 the rows 181-200 are skipped, so 2015 has no rows; the correction rows after 240
    // add none either.
    const Case cases[] = {
        {"180", lastText.c_str(), 8, 8, 8, 12, 12, 12}, // a new database
        {"200", lastText.c_str(), 0, 8, 8, 0, 12, 12},  // 201 … the last
        {lastText.c_str(), lastText.c_str(), 0, 0, 0, 0, 0, 0}, // the last row: nothing to do
        {"150", "150", 0, 0, 0, 0, 0, 0},               // not in the list: nothing, and the version stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // A fresh database per case keeps rows of one case out of the next case's counts.
        TestDb fresh;
        TDM& dm = fresh.dm();
        ASSERT_TRUE(dm.runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update spr_univer set val=? where idn=10"), {c.stored});
        }));
        runSchemaUpgrade(dm);
        const auto n = [&](const char* table, int year) {
            return dm.Temp.scalar(QStringLiteral("select count(*) from %1 where god=%2").arg(table).arg(year))
                .toInt();
        };
        EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString(),
                  QString::fromUtf8(c.after));
        EXPECT_EQ(n("type_strah", 2015), c.rates2015);
        EXPECT_EQ(n("type_strah", 2016), c.rates2016);
        EXPECT_EQ(n("type_strah", 2017), c.rates2017);
        EXPECT_EQ(n("spr_nalog", 2015), c.deductions2015);
        EXPECT_EQ(n("spr_nalog", 2016), c.deductions2016);
        EXPECT_EQ(n("spr_nalog", 2017), c.deductions2017);
        EXPECT_TRUE(fresh.dialogs().messages.isEmpty());
    }
}

TEST_F(UpgradeTest, FailedRowIsReportedLoggedAndSkipped) {
    // Another workstation got there first with statement 205 (2016, group 1, men, regime 2):
    // the unique key refuses it here.
    const std::vector<UpgradeRow> list = upgradeList();
    // Row 205 is list[205 - 180]; running it first makes the upgrade's own run of it hit the
    // unique key.
    const QString row205 = list[205 - 180].txt;
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(row205); }));
    // From version 200 the upgrade runs 201 onwards, reaching 205 again.
    setVersion(QStringLiteral("200"));

    runSchemaUpgrade(db.dm());

    EXPECT_EQ(version(), QString::number(upgradeList().back().ver)) << "later rows move the version past the failed one";
    // Exactly one such row: the one written before the upgrade; the failed run added none.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from type_strah where god=2016 and idn=\"1\" and pol=\"1\" "
                             "and type_nalog=2")),
        1);
    // The rest of 2016 and all of 2017 arrive, since rows after the failed one still run.
    EXPECT_EQ(rates(2016), 8);
    EXPECT_EQ(rates(2017), 8);
    EXPECT_EQ(deductions(2017), 12);
    // The failure shows only the rollback message, once.
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    QFile log(errorLogPath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The first 60 characters of the failed statement are enough to find it in the log.
    EXPECT_TRUE(QString::fromUtf8(log.readAll()).contains(row205.left(60)));
}

TEST_F(UpgradeTest, VersionThatIsNotAWholeNumberEndsTheConnection) {
    // A word, an empty value, a letter O in place of a zero and a fraction are all refused.
    for (const char* value : {"abc", "", "18O", "180.5"}) {
        SCOPED_TRACE(value);
        setVersion(QString::fromUtf8(value));
        EXPECT_THROW(runSchemaUpgrade(db.dm()), std::runtime_error);
        // No row ran, so 2015 has no rates.
        EXPECT_EQ(rates(2015), 0);
    }
}

TEST_F(UpgradeTest, RateRowsOfEachYear) {
    runSchemaUpgrade(db.dm());
    struct Row {
        const char* idn;
        const char* pol;
        QDate start, end;
        int strah;
        double fcc, fomc, fccNp;
        int typeNalog;
    };
    // Group 1 covers births 1901-1966 and group 2 births 1967-2012.
    const QDate d1901(1901, 1, 1), d1966(1966, 12, 31), d1967(1967, 1, 1), d2012(2012, 12, 31);
    // Regime 1 pays 22 % with the 2.9, 5.1 and 0.2 parts; regime 2 pays 20 % with those parts at
    // zero.
    const Row rows[] = {
        {"1", "1", d1901, d1966, 22, 2.9, 5.1, 0.2, 1}, {"1", "2", d1901, d1966, 22, 2.9, 5.1, 0.2, 1},
        {"2", "1", d1967, d2012, 22, 2.9, 5.1, 0.2, 1}, {"2", "2", d1967, d2012, 22, 2.9, 5.1, 0.2, 1},
        {"1", "1", d1901, d1966, 20, 0, 0, 0, 2},       {"1", "2", d1901, d1966, 20, 0, 0, 0, 2},
        {"2", "1", d1967, d2012, 20, 0, 0, 0, 2},       {"2", "2", d1967, d2012, 20, 0, 0, 0, 2},
    };
    for (int year : {2015, 2016, 2017}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(QStringLiteral("%1 group %2 sex %3 regime %4")
                             .arg(year)
                             .arg(r.idn, r.pol)
                             .arg(r.typeNalog)
                             .toStdString());
            const fb::Table t = db.dm().Temp.fetchAll(
                QStringLiteral(
                    "select date_start, date_end, strah, nakop, porog, sum_porog, proc_porog, "
                    "sum_porog_nakop, proc_porog_nakop, fcc, fcc_100, fomc, fomc_100, tomc, tomc_100, "
                    "fed_b, fcc_np from type_strah where god=? and idn=? and pol=? and type_nalog=?"),
                {year, r.idn, r.pol, r.typeNalog});
            ASSERT_EQ(t.rows.size(), 1u);
            const fb::Row& v = t.rows[0];
            EXPECT_EQ(v[0].toDateTime(), r.start.startOfDay());
            EXPECT_EQ(v[1].toDateTime(), r.end.startOfDay());
            EXPECT_EQ(v[2].toInt(), r.strah);
            // The base ceiling of the year, 22 % of it due at the ceiling, 10 % above it.
            const double ceiling = year == 2015 ? 711000 : year == 2016 ? 796000 : 876000;
            // nakop through proc_porog_nakop: 0, the ceiling, 22 % of it, 10, 0 and 0; for 2016
            // sum_porog is 796000 × 0.22 = 175120.
            const double fixed[] = {0, ceiling, ceiling * 0.22, 10, 0, 0};
            for (int i = 0; i < 6; ++i)
                EXPECT_DOUBLE_EQ(v[3 + i].toDouble(), fixed[i]) << t.columns[3 + i].toStdString();
            EXPECT_DOUBLE_EQ(v[9].toDouble(), r.fcc);
            // fcc_100, fomc_100, tomc and tomc_100 are the same for all eight rows of each year.
            EXPECT_DOUBLE_EQ(v[10].toDouble(), 1);
            EXPECT_DOUBLE_EQ(v[11].toDouble(), r.fomc);
            EXPECT_DOUBLE_EQ(v[12].toDouble(), 0.6);
            EXPECT_DOUBLE_EQ(v[13].toDouble(), 0);
            EXPECT_DOUBLE_EQ(v[14].toDouble(), 0.5);
            EXPECT_DOUBLE_EQ(v[15].toDouble(), 0) << "no federal-budget part since 2010";
            EXPECT_DOUBLE_EQ(v[16].toDouble(), r.fccNp);
        }
    }
}

TEST_F(UpgradeTest, DeductionRowsKeepTheirTextsExactly) {
    runSchemaUpgrade(db.dm());
    // Code, monthly amount, length of the description and a piece of it: the lengths count the
    // double blanks the published texts carry.
    struct Row {
        const char* vid;
        int val;
        int length;
        const char* piece;
    };
    const Row rows[] = {
        {"114", 1400, 368, "-На первого ребенка в возрасте до  18  лет,  а  также"},
        {"115", 1400, 368, "родителя, опекуну,  попечителю, приемному   родителю"},
        {"116", 3000, 387, "до 18  лет,а также"},
        {"117", 3000, 382, "до  24 лет, являющегося инвалидом I  или  II  группы"},
        {"118", 2800, 343, "(п. 118 введен Приказом ФНС РФ от 06.12.2011 N ММВ-7-3/909@)"},
        {"119", 2800, 294, "до 24 лет единственному¦ (п. 119 введен"},
        {"120", 6000, 306, "очной  формыобучения"},
        {"121", 6000, 297, "являющегося  инвалидом  I  или  II  группы единственному"},
        {"122", 2800, 389, "-В двойном размере на первого ребенка"},
        {"123", 2800, 390, "- В двойном размере на второго ребенка"},
        {"124", 6000, 406, "по их  выбору  на основании заявления  об  отказе"},
        {"125", 6000, 391, "являющегося инвалидом I или II группы, одному из родителей"},
    };
    for (int year : {2015, 2016, 2017}) {
        for (const Row& r : rows) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(year).arg(r.vid).toStdString());
            const fb::Table t = db.dm().Temp.fetchAll(
                QStringLiteral("select val, porog, opisanie from spr_nalog where god=? and vid=?"),
                {year, r.vid});
            ASSERT_EQ(t.rows.size(), 1u);
            EXPECT_DOUBLE_EQ(t.rows[0][0].toDouble(), r.val);
            // The limit is 280000 in 2015 and 350000 in 2016 and 2017.
            const int limit = year == 2015 ? 280000 : 350000;
            EXPECT_DOUBLE_EQ(t.rows[0][1].toDouble(), limit);
            const QString text = t.rows[0][2].toString();
            // The exact length catches any change of the double blanks inside the text.
            EXPECT_EQ(text.size(), r.length);
            // Each text starts with its amount and the year's limit, then a blank.
            EXPECT_TRUE(text.startsWith(QStringLiteral("Величина = %1 р. (до %2 р.) ").arg(r.val).arg(limit)))
                << text.toStdString();
            EXPECT_TRUE(text.contains(QString::fromUtf8(r.piece))) << text.toStdString();
        }
    }
    // Statement 180 adds the 2014 row of code 125; a new database has it already.
    EXPECT_TRUE(upgradeList().front().txt.contains(QStringLiteral("VALUES (2014, \"125\", 6000, 280000,")));
}

} // namespace
