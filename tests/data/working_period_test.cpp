// The working period: month and year texts, the per-year employee view, closing and opening a
// month, and the period totals of the social-tax page for each year form.
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "data/period_totals_store.h"
#include "data/schema.h"
#include "data/working_period.h"
#include "data/year_view.h"
#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

#include <map>

namespace {

// Up to 2005 the employee query filters PERSONAL by that year's flag column and ignores the
// employer. From 2006 it names a view per year and employer, PERSONAL_<year>_<employer>, as the
// cases for 2005, 2006 and 2017 show.
TEST(WorkingPeriodTextTest, MonthYearAndEmployeeQuery) {
    EXPECT_EQ(monthStatusText(3, 2012), QStringLiteral("март 2012 год"));
    EXPECT_EQ(monthStatusText(12, 2016), QStringLiteral("декабрь 2016 год"));
    EXPECT_EQ(monthName(1), QStringLiteral("январь"));
    // A month number outside 1 to 12 gives an empty string rather than an error.
    EXPECT_EQ(monthName(13), QString());
    EXPECT_EQ(yearStatusText(2012), QStringLiteral("Год:2012"));
    EXPECT_EQ(periodCaption(2012), QStringLiteral("Период: 2012"));

    EXPECT_EQ(personalSqlForYear(2005, 2),
              QStringLiteral("select * from PERSONAL where y2005=\"Y\" order by FAM,IMA,OTCH"));
    EXPECT_EQ(personalSqlForYear(2006, 2),
              QStringLiteral("select * from PERSONAL_2006_2 order by FAM,IMA,OTCH"));
    EXPECT_EQ(personalSqlForYear(2017, 1),
              QStringLiteral("select * from PERSONAL_2017_1 order by FAM,IMA,OTCH"));
}

// The page's list has 20 entries. The last one is the free choice of months, which maps to no
// fixed period.
TEST(WorkingPeriodTextTest, ReportPeriodsOfTheSocialTaxPage) {
    ASSERT_EQ(reportPeriodEntries().size(), 20);
    EXPECT_EQ(reportPeriodEntries().last(), QStringLiteral("произвольно месяцы..."));
    // Each case gives the first and last month an entry covers, and whether it is a range rather
    // than a single month.
    struct Case {
        const char* entry;
        int first, last;
        bool range;
    };
    const Case cases[] = {
        {"январь", 1, 1, false},      {"февраль.", 2, 2, false},      {"декабрь", 12, 12, false},
        {"I квартал", 1, 3, true},    {"II квартал", 4, 6, true},     {"III квартал", 7, 9, true},
        {"IV квартал", 10, 12, true}, {"январь-ноябрь", 1, 11, true}, {"январь-сентябрь", 1, 9, true},
        {"весьгод", 1, 12, true},
    };
    for (const Case& c : cases) {
        const QString entry = QString::fromUtf8(c.entry);
        EXPECT_TRUE(reportPeriodEntries().contains(entry)) << c.entry;
        // The braced ReportPeriod is wrapped in parentheses so the macro does not split its commas
        // into extra arguments.
        EXPECT_EQ(reportPeriodFor(entry), (ReportPeriod{c.first, c.last, c.range})) << c.entry;
    }
    // reportPeriodFor gives an empty result here, so the caller must handle the free-choice entry
    // itself.
    EXPECT_FALSE(reportPeriodFor(QStringLiteral("произвольно месяцы...")));
    // The lookup matches the exact text, so February is found only with the full stop the list
    // uses.
    EXPECT_FALSE(reportPeriodFor(QStringLiteral("февраль"))) << "the list spells it with a full stop";
}

// The sums use powers of two from s14 upward, so each derived total shows which fields it adds.
// Str = s14+s12+s11 = 1+2+4 = 7. Nak = nak2+nak3 = 24. SumTr = 7+24 = 31. n28 = 31+fed14 = 63.
// SumMedStrah = FFOMC+TFOMC = 192. FCC_vsego = Boln+Pos15+Srok = 1306.
TEST(PeriodTotalsLogicTest, DerivedFieldsAgeGroupsAndTheKompRule) {
    MonthFigures m;
    m.sums.Zp = Money::fromRoubles(100000);
    m.sums.Boln = Money::fromRoubles(1000);
    m.sums.Boln2day = Money::fromRoubles(200);
    m.sums.Pos15 = Money::fromRoubles(300);
    m.sums.Pos3 = Money::fromRoubles(40);
    m.sums.Rod = Money::fromRoubles(5);
    m.sums.Srok = Money::fromRoubles(6);
    m.sums.Komp = Money::fromRoubles(7000);
    m.sums.Vihod = Money::fromRoubles(8);
    m.sums.Mat = Money::fromRoubles(9);
    m.sums.Death = Money::fromRoubles(10);
    m.sums.Pens = Money::fromRoubles(20);
    m.sums.Travm = Money::fromRoubles(30);
    m.sums.DopVih = Money::fromRoubles(50);
    m.sums.s14 = Money::fromRoubles(1);
    m.sums.s12 = Money::fromRoubles(2);
    m.sums.s11 = Money::fromRoubles(4);
    m.sums.nak2 = Money::fromRoubles(8);
    m.sums.nak3 = Money::fromRoubles(16);
    m.sums.fed14 = Money::fromRoubles(32);
    m.sums.FFOMC = Money::fromRoubles(64);
    m.sums.TFOMC = Money::fromRoubles(128);
    // Builds one age-group row: type, then base, total and deductions (read by the test as the
    // obl, vsego and vich columns), then the invalid flags and the upr flags.
    const auto person = [](const char* type, int base, int vsego, int deductions, const char* invalid,
                           const char* upr) {
        return AgeGroupRow{QString::fromUtf8(type),    Money::fromRoubles(base),
                           Money::fromRoubles(vsego),  Money::fromRoubles(deductions),
                           QString::fromUtf8(invalid), QString::fromUtf8(upr)};
    };
    // Types 1 and 2 feed the 1900 group, for example vsego 110+220 = 330. Type 3 feeds the 1966
    // group. Of the flag strings, only person 3's invalid flags and person 2's upr flags hold a 1,
    // and their bases, 400 and 200, are exactly what ZP_inv and ZP_stol total.
    m.people = {person("1", 100, 110, 10, "000000000000", ""), person("2", 200, 220, 20, "", "000001000000"),
                person("3", 400, 440, 40, "100000000000", "000000000000"), person("", 800, 880, 80, "", "")};

    // The two months are identical, so every total expected below is twice one month's figure.
    const PeriodTotals t = totalPeriod({m, m}, 2012);
    EXPECT_EQ(t.Zp, Money::fromRoubles(200000));
    EXPECT_EQ(t.FCC_vsego, Money::fromRoubles(2 * (1000 + 300 + 6)));
    EXPECT_EQ(t.Str, Money::fromRoubles(2 * 7));
    EXPECT_EQ(t.Nak, Money::fromRoubles(2 * 24));
    EXPECT_EQ(t.SumTr, Money::fromRoubles(2 * 31));
    EXPECT_EQ(t.n28, Money::fromRoubles(2 * 63));
    EXPECT_EQ(t.SumMedStrah, Money::fromRoubles(2 * 192));
    EXPECT_EQ(t.Baza_1900_vsego, Money::fromRoubles(2 * 330));
    EXPECT_EQ(t.Baza_1900_obl, Money::fromRoubles(2 * 300));
    EXPECT_EQ(t.Baza_1900_vich, Money::fromRoubles(2 * 30));
    EXPECT_EQ(t.Baza_1966_vsego, Money::fromRoubles(2 * 440));
    EXPECT_EQ(t.Baza_1966_obl, Money::fromRoubles(2 * 400));
    EXPECT_EQ(t.Baza_1966_vich, Money::fromRoubles(2 * 40));
    EXPECT_EQ(t.Baza, Money::fromRoubles(2 * 700)) << "a person of no age group counts in neither";
    EXPECT_EQ(t.ZP_inv, Money::fromRoubles(2 * 400));
    EXPECT_EQ(t.ZP_stol, Money::fromRoubles(2 * 200));
    const Money withoutKomp =
        Money::fromRoubles(2 * (1000 + 200 + 300 + 40 + 5 + 6 + 8 + 10 + 20 + 9 + 30 + 50));
    // For 2012 the deductions total leaves out Komp (7000). The 2009 call below adds it, so the
    // year decides whether compensation counts.
    EXPECT_EQ(t.All_vich, withoutKomp);
    EXPECT_EQ(totalPeriod({m, m}, 2009).All_vich, withoutKomp + Money::fromRoubles(2 * 7000));
    // With no months at all, every total stays at a default (zero) Money.
    EXPECT_EQ(totalPeriod({}, 2012).Zp, Money());
}

// A created database with two employers, the base log configured, year 2012 and employer 1.
class WorkingPeriodTest : public ::testing::Test {
protected:
    // The tests below rely on these session values. Month closing writes month 3 for employer 1,
    // and the year view and period queries use year 2012 and employer 1. The registry defaults are
    // what name the base log file read later.
    void SetUp() override {
        Registry registry;
        writeRegistryDefaults(registry);
        // Schema columns for two employers must exist, because the tests write to tabel_rab's rab1
        // and rab2 and the year view reads per-employer columns.
        ASSERT_TRUE(schema::ensureEmployerColumns(dm(), 2));
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        session().CurrMonth = 3;
    }
    // session() is reached through a free function, so its fields outlive this fixture. Clearing
    // the employer and month keeps one test's choices out of the next.
    void TearDown() override {
        session().CurrOrg = 0;
        session().CurrOrgCode.clear();
        session().CurrMonth = 0;
    }

    TDM& dm() { return db.dm(); }
    // A failed ASSERT inside this void helper returns only from the helper; the calling test
    // carries on and is marked failed. The SQL text is printed to show which statement failed.
    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); })) << sql.toStdString();
    }
    qint64 count(const QString& sql) { return dm().Temp.scalar(sql).toInt(); }
    bool viewExists(const QString& name) { return schema::tableExists(dm(), name); }

    // A person working for `employer` in `year` in the months of `flags`.
    void addPerson(int idn, const QString& fam, const QString& typeNalog, int year, int employer,
                   const QString& flags, const QString& isInvalid = {}, const QString& uprNalog = {}) {
        // The sberbank value is "4081" followed by the idn, so person 1 reads back as 40811
        // through the view's BANK_LIC column.
        exec(QStringLiteral("insert into personal(idn,fam,type_nalog,sberbank) values(?,?,?,?)"),
             {idn, fam, typeNalog, QStringLiteral("4081%1").arg(idn)});
        exec(QStringLiteral("insert into pers_ext(idn,god,is_invalid,upr_nalog) values(?,?,?,?)"),
             {idn, year, isInvalid, uprNalog});
        // tabel_rab's year is stored as text and pers_ext's as a number, matching the view's
        // t.god="2012" and e.god=2012. The rab<employer> column holds one flag per month.
        exec(QStringLiteral("insert into tabel_rab(idn,god,rab%1) values(?,?,?)").arg(employer),
             {idn, QString::number(year), flags});
    }

    // An ESN row of ESN (from 2006) or of the month's own table (earlier years).
    void addEsn(int year, int month, int employer, int idn, const std::map<QString, double>& values) {
        // Up to 2005 the row goes into a per-month table made from the template for that year,
        // month and employer, so it carries only IDN and the values. From 2006 the shared ESN
        // table also needs GOD, MES and RABOTODAT.
        QStringList columns{QStringLiteral("IDN")};
        fb::Params params{idn};
        QString table = QStringLiteral("ESN");
        if (year <= 2005) {
            table = schema::ensurePeriodTable(dm(), QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), year,
                                              month, employer);
        } else {
            columns << QStringLiteral("GOD") << QStringLiteral("MES") << QStringLiteral("RABOTODAT");
            // These are appended right after idn, so the params keep the same order as the column
            // names just added.
            params.insert(params.end(), {year, month, employer});
        }
        // std::map visits its keys in sorted order. Column names and values are appended in the
        // same pass, so each placeholder lines up with its value.
        for (const auto& [column, value] : values) {
            columns << column;
            params.push_back(value);
        }
        // QStringList(n, "?") joined with commas gives one placeholder per column, for example
        // "?,?,?,?" for IDN plus three values.
        exec(QStringLiteral("insert into %1 (%2) values (%3)")
                 .arg(table, columns.join(u','), QStringList(columns.size(), QStringLiteral("?")).join(u',')),
             params);
    }

    TestDb db;
};

// The view text uses CRLF line breaks. Employer 3 selects the column rab3, and `like "%1%"` keeps
// anyone with at least one flagged month. The year appears both as text (t.god) and as a number
// (e.god).
TEST_F(WorkingPeriodTest, YearViewTextIsTheNineLines) {
    EXPECT_EQ(createYearViewSql(2012, 3),
              QStringLiteral(
                  "CREATE VIEW PERSONAL_2012_3(\r\n"
                  "IDN,INN,STR_NOMER,FAM,IMA,OTCH,POL,DATE_ROJ,TYPE_NALOG,IS_INVALID,\r\n"
                  "DOG_NOM,DOG_DATE,DOG_VIP,FAMILY,DAYSBOLN,DAYSADM,KORR_STAJ,MESTO,UPR_NALOG,IJDIV,GNI,"
                  "brigada,bank_lic,gr_buh,kod_1c) \r\n"
                  "AS \r\n"
                  "select distinct p.idn,p.inn,p.str_nomer,p.fam,p.ima,p.otch,p.pol,p.date_roj,"
                  "p.type_nalog,\r\n"
                  "e.is_invalid,p.dog_nom,p.dog_date,\r\n"
                  "p.dog_vip, p.family, p.daysboln, p.daysadm, p.korr_staj, p.mesto,\r\n"
                  "e.upr_nalog, e.ijdiv, e.gni, p.brigada3,p.sberbank,p.gr_buh,p.kod_1c from personal p, "
                  "tabel_rab t, pers_ext e \r\n"
                  "where p.idn=t.idn and p.idn=e.idn and t.god=\"2012\" and e.god=2012 and t.rab3 like "
                  "\"%1%\""));
}

// Only person 1 qualifies. Person 2 has no flagged month, person 3 works for employer 1, and
// person 4 worked in 2011.
TEST_F(WorkingPeriodTest, YearViewListsThePersonsWorkingForTheEmployerThatYear) {
    addPerson(1, QStringLiteral("Работает"), QStringLiteral("1"), 2012, 2, QStringLiteral("001000000000"));
    addPerson(2, QStringLiteral("Неработает"), QStringLiteral("1"), 2012, 2, QStringLiteral("000000000000"));
    addPerson(3, QStringLiteral("Упервого"), QStringLiteral("1"), 2012, 1, QStringLiteral("111111111111"));
    addPerson(4, QStringLiteral("Вдругомгоду"), QStringLiteral("1"), 2011, 2, QStringLiteral("111111111111"));
    exec(QStringLiteral("update personal set brigada2=7 where idn=1"));

    // The year comes from the session (2012); the argument is the employer.
    CreateYearView(dm(), 2);

    const fb::Table rows =
        dm().Temp.fetchAll(QStringLiteral("select * from PERSONAL_2012_2 order by FAM,IMA,OTCH"));
    ASSERT_EQ(rows.rows.size(), 1u);
    const fb::Row& r = rows.rows[0];
    EXPECT_EQ(r[rows.column(QStringLiteral("FAM"))].toString(), QStringLiteral("Работает"));
    // For employer 2 the view's BRIGADA column reads personal.brigada2, so the 7 set above shows
    // through.
    EXPECT_EQ(r[rows.column(QStringLiteral("BRIGADA"))].toInt(), 7) << "the employer's own brigade column";
    EXPECT_EQ(r[rows.column(QStringLiteral("BANK_LIC"))].toString(), QStringLiteral("40811"));
    EXPECT_TRUE(db.dialogs().messages.isEmpty());

    // The base log's path is read from the Common "Log" registry value. Creating the view appends
    // its SQL there, tagged with the user and idn.
    QFile baseLog(Registry().readString(reg::Common, QStringLiteral("Log")));
    ASSERT_TRUE(baseLog.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(baseLog.readAll())
                    .contains(QStringLiteral("\" Admin\" - идн. 0 CREATE VIEW PERSONAL_2012_2(")));

    // Creating it again (choosing the same year) replaces it, even with a lookup prepared over it.
    addPerson(5, QStringLiteral("Новый"), QStringLiteral("3"), 2012, 2, QStringLiteral("000000000001"));
    // Person 5 is flagged only in the last month and is still counted, so the count goes from 1 to
    // 2.
    CreateYearView(dm(), 2);
    EXPECT_EQ(count(QStringLiteral("select count(*) from PERSONAL_2012_2")), 2);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

// After a successful drop, DropYearView writes "N" into Need_Drop_View. When there is nothing to
// drop, it records the view's name in lower case instead. Neither path shows a message.
TEST_F(WorkingPeriodTest, DropYearViewDropsOrLeavesTheMarker) {
    Registry registry;
    CreateYearView(dm(), 1);
    ASSERT_TRUE(viewExists(QStringLiteral("PERSONAL_2012_1")));
    // Preparing a query over the view before the drop checks that an open statement does not stop
    // the drop.
    dm().Temp.fetchAll(QStringLiteral("select * from personal_2012_1")); // prepared over the view

    DropYearView(dm(), 1);
    EXPECT_FALSE(viewExists(QStringLiteral("PERSONAL_2012_1")));
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("Need_Drop_View")), QStringLiteral("N"));

    DropYearView(dm(), 1); // nothing to drop now
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("Need_Drop_View")),
              QStringLiteral("personal_2012_1"));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "view upkeep never stops the user";
}

// chooseWorkingYear sets the session year, drops the previous year's view, and returns
// personalSqlForYear's text for the session employer. For 2005 no view is made, since that year
// reads PERSONAL directly.
TEST_F(WorkingPeriodTest, ChoosingAYearSwapsTheViews) {
    CreateYearView(dm(), 1);

    EXPECT_EQ(chooseWorkingYear(dm(), 2005),
              QStringLiteral("select * from PERSONAL where y2005=\"Y\" order by FAM,IMA,OTCH"));
    EXPECT_EQ(session().CurrYear, QStringLiteral("2005"));
    EXPECT_FALSE(viewExists(QStringLiteral("PERSONAL_2012_1")));

    EXPECT_EQ(chooseWorkingYear(dm(), 2016),
              QStringLiteral("select * from PERSONAL_2016_1 order by FAM,IMA,OTCH"));
    EXPECT_TRUE(viewExists(QStringLiteral("PERSONAL_2016_1")));
    EXPECT_EQ(chooseWorkingYear(dm(), 2016),
              QStringLiteral("select * from PERSONAL_2016_1 order by FAM,IMA,OTCH"));
    EXPECT_TRUE(viewExists(QStringLiteral("PERSONAL_2016_1")))
        << "the same year drops and recreates its view";

    EXPECT_EQ(chooseWorkingYear(dm(), 2012),
              QStringLiteral("select * from PERSONAL_2012_1 order by FAM,IMA,OTCH"));
    EXPECT_FALSE(viewExists(QStringLiteral("PERSONAL_2016_1")));
    EXPECT_TRUE(viewExists(QStringLiteral("PERSONAL_2012_1")));
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

// One January row with idn 7 exists beforehand. Each close writes four rows (esn, sdelno, tabel,
// zp_karta) for the session month and employer, sharing one idn: 8 the first time, 9 the second.
// The second close replaces the first's four rows, so the table ends with 1 + 4 = 5.
TEST_F(WorkingPeriodTest, ClosingAMonthTwiceLeavesItsFourRows) {
    exec(QStringLiteral(
        "insert into obj_revoke(idn,tabl,god,mes,is_revoke,rab) values(7,\"esn\",2012,1,1,1)"));
    const QString rows =
        QStringLiteral("select tabl, idn, is_revoke from obj_revoke where god=2012 and mes=3 and rab=1 "
                       "order by tabl");
    for (int idn : {8, 9}) {
        // Each close uses up one queued confirmation. With none queued, the dialog answers as
        // Cancel.
        db.dialogs().confirmAnswers.push_back(true);
        EXPECT_TRUE(MonthClosing::closeMonth(dm(), QStringLiteral(" март 2012 год ")));
        const fb::Table t = dm().Temp.fetchAll(rows);
        ASSERT_EQ(t.rows.size(), 4u);
        const char* tables[] = {"esn", "sdelno", "tabel", "zp_karta"};
        for (size_t i = 0; i < 4; ++i) {
            EXPECT_EQ(t.rows[i][0].toString(), QString::fromUtf8(tables[i]));
            EXPECT_EQ(t.rows[i][1].toInt(), idn) << "one number for the four rows, the largest committed + 1";
            EXPECT_EQ(t.rows[i][2].toInt(), 1);
        }
    }
    // The status text was passed with surrounding spaces, and the question holds it without them.
    EXPECT_EQ(
        db.dialogs().questions.first(),
        QStringLiteral("Вы уверены, что хотите закрыть для редактирования данные \r\nна март 2012 год?"));
    EXPECT_EQ(db.dialogs().messages, (QStringList{QStringLiteral("Сделано!"), QStringLiteral("Сделано!")}));
    EXPECT_EQ(count(QStringLiteral("select count(*) from obj_revoke")), 5);

    // Cancel (the default) changes nothing.
    EXPECT_FALSE(MonthClosing::closeMonth(dm(), QStringLiteral("март 2012 год")));
    EXPECT_EQ(count(QStringLiteral("select count(*) from obj_revoke")), 5);
}

// The rows take their month from the session, not from the text, so month 0 is written even though
// the text names no month.
TEST_F(WorkingPeriodTest, ClosingWithoutAChosenMonthWritesMonthZero) {
    session().CurrMonth = 0;
    db.dialogs().confirmAnswers.push_back(true);
    EXPECT_TRUE(MonthClosing::closeMonth(dm(), QStringLiteral("Контакт")));
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from obj_revoke where god=2012 and mes=0 and rab=1 and is_revoke=1")),
              4);
}

// writeRows puts four closed rows for March in place. openMonth first asks for a password, judged
// by the accepted predicate, then asks for confirmation. Only when both succeed do the rows turn
// open.
TEST_F(WorkingPeriodTest, OpeningNeedsThePasswordAndConfirmation) {
    ASSERT_TRUE(MonthClosing::writeRows(dm(), 2012, 3, 1, true));
    const auto accepted = [](const QString& answer) { return answer == QStringLiteral("секрет"); };
    const QString open =
        QStringLiteral("select count(*) from obj_revoke where god=2012 and mes=3 and rab=1 and "
                       "is_revoke=0");

    db.dialogs().inputAnswers.push_back(QStringLiteral("не тот"));
    EXPECT_FALSE(MonthClosing::openMonth(dm(), QStringLiteral("март 2012 год"), accepted));
    // std::nullopt stands for a cancelled input dialog, and it ends the call the same way a wrong
    // password does.
    db.dialogs().inputAnswers.push_back(std::nullopt);
    EXPECT_FALSE(MonthClosing::openMonth(dm(), QStringLiteral("март 2012 год"), accepted));
    EXPECT_EQ(db.dialogs().questions, (QStringList{QStringLiteral("Открывается: март 2012 год"),
                                                   QStringLiteral("Открывается: март 2012 год")}));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "a wrong password ends it without a word";

    db.dialogs().inputAnswers.push_back(QStringLiteral("секрет"));
    EXPECT_FALSE(MonthClosing::openMonth(dm(), QStringLiteral("март 2012 год"), accepted))
        << "confirmation cancelled";
    EXPECT_EQ(count(open), 0);

    db.dialogs().inputAnswers.push_back(QStringLiteral("секрет"));
    db.dialogs().confirmAnswers.push_back(true);
    EXPECT_TRUE(MonthClosing::openMonth(dm(), QStringLiteral("март 2012 год"), accepted));
    EXPECT_EQ(db.dialogs().questions.last(),
              QStringLiteral("Вы уверены, что хотите Открыть для редактирования данные "
                             "\r\nо ЗП и начислениях на март 2012 год?"));
    // Opening replaces the four closed rows with four open ones rather than adding new rows, so
    // the table still holds four.
    EXPECT_EQ(count(open), 4);
    EXPECT_EQ(count(QStringLiteral("select count(*) from obj_revoke")), 4);
    EXPECT_EQ(db.dialogs().messages, QStringList{QStringLiteral("Сделано!")});
}

// Field-by-field access for comparing totals.
const std::pair<const char*, Money PeriodTotals::*> kFields[] = {
    {"Zp", &PeriodTotals::Zp},
    {"Boln", &PeriodTotals::Boln},
    {"Pos15", &PeriodTotals::Pos15},
    {"Pos3", &PeriodTotals::Pos3},
    {"Rod", &PeriodTotals::Rod},
    {"Srok", &PeriodTotals::Srok},
    {"Komp", &PeriodTotals::Komp},
    {"Vihod", &PeriodTotals::Vihod},
    {"Mat", &PeriodTotals::Mat},
    {"Death", &PeriodTotals::Death},
    {"Pens", &PeriodTotals::Pens},
    {"s14", &PeriodTotals::s14},
    {"s12", &PeriodTotals::s12},
    {"nak2", &PeriodTotals::nak2},
    {"s11", &PeriodTotals::s11},
    {"nak3", &PeriodTotals::nak3},
    {"fed14", &PeriodTotals::fed14},
    {"FFOMC", &PeriodTotals::FFOMC},
    {"TFOMC", &PeriodTotals::TFOMC},
    {"FCC", &PeriodTotals::FCC},
    {"Travm", &PeriodTotals::Travm},
    {"Boln2day", &PeriodTotals::Boln2day},
    {"DopVih", &PeriodTotals::DopVih},
    {"FCC_NPiPS", &PeriodTotals::FCC_NPiPS},
    {"Baza_1900_vsego", &PeriodTotals::Baza_1900_vsego},
    {"Baza_1900_obl", &PeriodTotals::Baza_1900_obl},
    {"Baza_1900_vich", &PeriodTotals::Baza_1900_vich},
    {"Baza_1966_vsego", &PeriodTotals::Baza_1966_vsego},
    {"Baza_1966_obl", &PeriodTotals::Baza_1966_obl},
    {"Baza_1966_vich", &PeriodTotals::Baza_1966_vich},
    {"ZP_inv", &PeriodTotals::ZP_inv},
    {"ZP_stol", &PeriodTotals::ZP_stol},
    {"Podoh", &PeriodTotals::Podoh},
    {"FCC_vsego", &PeriodTotals::FCC_vsego},
    {"Str", &PeriodTotals::Str},
    {"Nak", &PeriodTotals::Nak},
    {"SumTr", &PeriodTotals::SumTr},
    {"n28", &PeriodTotals::n28},
    {"Baza", &PeriodTotals::Baza},
    {"SumMedStrah", &PeriodTotals::SumMedStrah},
    {"All_vich", &PeriodTotals::All_vich},
};

// The columns get 1.25, 2.75, 4.25 and so on, stepping by 1.5 and times the scale. VSEGO is then
// overwritten with 30000 × scale. For example, BOLN is 2.75, KOMP is 10.25, S14 is 17.75, FCC_NP
// is 35.75 and OBLAG_PFR2011 is 46.25.
std::map<QString, double> esnRow(double scale) {
    std::map<QString, double> row;
    const char* columns[] = {"VSEGO",        "BOLN",          "POS15",   "POS3",      "ROD",
                             "SROK",         "KOMP",          "VIHOD",   "MAT",       "DEATH",
                             "PENS",         "S14",           "S12",     "N2",        "S11",
                             "N3",           "FED_B",         "FFOMC",   "TFOMC",     "FCC",
                             "TRAVM",        "BOLN2DAY",      "DOPVIH",  "FCC_NP",    "BOLN_FOMC",
                             "BOLN_BUDGET",  "BOLN_PLAT_USL", "BOLN_DD", "OBLAG_PFR", "OBLAG_PFR2010",
                             "OBLAG_PFR2011"};
    double value = 1.25;
    for (const char* c : columns) {
        row[QString::fromUtf8(c)] = value * scale;
        value += 1.5;
    }
    row[QStringLiteral("VSEGO")] = 30000 * scale;
    return row;
}

// Person 1 is age type 1 with invalid flags, and person 2 is type 3 with upr flags. Employer 2's
// rows and the April row must stay out of every total. zp_karta gives income tax of 1300, 2600 and
// 3900 for the three months.
TEST_F(WorkingPeriodTest, QuarterIsTheSumOfItsMonthsButCountsKompInDeductions) {
    addPerson(1, QStringLiteral("Старший"), QStringLiteral("1"), 2012, 1, QStringLiteral("111111111111"),
              QStringLiteral("010000000000"));
    addPerson(2, QStringLiteral("Младший"), QStringLiteral("3"), 2012, 1, QStringLiteral("111111111111"), {},
              QStringLiteral("000000000001"));
    for (int month = 1; month <= 3; ++month) {
        addEsn(2012, month, 1, 1, esnRow(month));
        addEsn(2012, month, 1, 2, esnRow(10 + month));
        addEsn(2012, month, 2, 1, esnRow(1000)); // another employer
        exec(QStringLiteral("insert into zp_karta(idn,god,mes,rabotodat,podoh) values(1,2012,?,1,?)"),
             {month, 1300.0 * month});
    }
    addEsn(2012, 4, 1, 1, esnRow(1000)); // a month outside the quarter

    std::vector<PeriodTotals> months;
    for (const char* entry : {"январь", "февраль.", "март"})
        months.push_back(*periodTotalsForEntry(dm(), QString::fromUtf8(entry), 2012, 1));
    const PeriodTotals quarter = *periodTotalsForEntry(dm(), QStringLiteral("I квартал"), 2012, 1);

    // Figures of January, person 1 at scale 1 and person 2 at scale 11.
    const PeriodTotals& jan = months[0];
    const auto at = [](double value) { return Money::fromDouble(value); };
    // In January, person 1 is at scale 1 and person 2 at scale 11, so figures both persons share
    // are 12 times the base value. Baza_1900_obl and ZP_inv come from person 1 alone, and ZP_stol
    // from person 2 alone.
    EXPECT_EQ(jan.Zp, at(30000 * 12));
    EXPECT_EQ(jan.Komp, at(10.25 * 12));
    EXPECT_EQ(jan.Baza, at(46.25 * 12)) << "the pension base of 2012: OBLAG_PFR2011";
    EXPECT_EQ(jan.Baza_1900_obl, at(46.25));
    EXPECT_EQ(jan.ZP_inv, at(46.25));
    EXPECT_EQ(jan.ZP_stol, at(46.25 * 11));
    // v1 + v2 + v3 without KOMP: (2.75+32.75+4.25+5.75+7.25+8.75+11.75+13.25) + (14.75+16.25+31.25+34.25)
    // + (37.25+38.75+40.25+41.75).
    EXPECT_EQ(jan.Baza_1900_vich, at(86.5 + 96.5 + 158.0));
    EXPECT_EQ(jan.Podoh, at(1300));
    EXPECT_EQ(jan.FCC_NPiPS, at(35.75 * 12));

    // Walks every totals field through its member pointer and compares the quarter with the sum of
    // its three months.
    for (const auto& [name, field] : kFields) {
        Money sum;
        for (const PeriodTotals& m : months)
            sum += m.*field;
        const QString n = QString::fromUtf8(name);
        // Only the two age-group deduction fields differ. The quarter adds each person's KOMP,
        // 10.25 × scale: person 1 at scales 1+2+3, person 2 at scales 11+12+13.
        if (n == u"Baza_1900_vich")
            EXPECT_EQ(quarter.*field, sum + at(10.25 * (1 + 2 + 3))) << name;
        else if (n == u"Baza_1966_vich")
            EXPECT_EQ(quarter.*field, sum + at(10.25 * (11 + 12 + 13))) << name;
        else
            EXPECT_EQ(quarter.*field, sum) << name;
    }
    EXPECT_TRUE(db.dialogs().messages.isEmpty());

    // The free choice of months has no totals. The call returns empty and shows the single message
    // checked below.
    EXPECT_FALSE(periodTotalsForEntry(dm(), QStringLiteral("произвольно месяцы..."), 2012, 1));
    EXPECT_EQ(db.dialogs().messages,
              QStringList{QStringLiteral("Пока опция остается нереализованной... :-(")});
}

// Each case uses a person whose idn is the year, so the rows of different years do not mix. Years
// up to 2005 go through the per-month tables.
TEST_F(WorkingPeriodTest, EachYearFormReadsItsColumns) {
    // One person with one row in March of each year; which of BOLN2DAY, DOPVIH, FCC_NP and which
    // pension base a year reads.
    struct Case {
        int year;
        bool boln2day, dopvih, fccNp;
        const char* base; // the column Baza comes from, empty when the early years give none
    };
    const Case cases[] = {
        {2003, false, false, false, ""},
        {2004, false, false, false, ""},
        {2005, true, false, false, ""},
        {2008, true, true, false, "OBLAG_PFR2010"},
        {2010, true, true, true, "OBLAG_PFR2010"},
        {2011, true, true, true, "OBLAG_PFR2011"},
        {2016, true, true, true, "OBLAG_PFR2011"},
    };
    // The same figures are used for every year, so any difference comes only from which columns a
    // year reads.
    const std::map<QString, double> row = esnRow(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        addPerson(c.year, QStringLiteral("Ф"), QStringLiteral("1"), c.year, 1,
                  QStringLiteral("111111111111"));
        addEsn(c.year, 3, 1, c.year, row);
        const PeriodTotals t = *periodTotalsForEntry(dm(), QStringLiteral("март"), c.year, 1);
        EXPECT_EQ(t.Zp, Money::fromRoubles(30000));
        EXPECT_EQ(t.Travm, Money::fromDouble(row.at(QStringLiteral("TRAVM"))));
        const auto expect = [&](Money value, bool read, const char* column) {
            EXPECT_EQ(value, read ? Money::fromDouble(row.at(QString::fromUtf8(column))) : Money()) << column;
        };
        expect(t.Boln2day, c.boln2day, "BOLN2DAY");
        expect(t.DopVih, c.dopvih, "DOPVIH");
        expect(t.FCC_NPiPS, c.fccNp, "FCC_NP");
        EXPECT_EQ(t.Baza, *c.base ? Money::fromDouble(row.at(QString::fromUtf8(c.base))) : Money());
        // Komp counts among the deductions only before 2010, matching the 2009 and 2012 cases in
        // the logic test above.
        const Money komp = c.year < 2010 ? t.Komp : Money();
        EXPECT_EQ(t.All_vich, t.Boln + t.Boln2day + t.Pos15 + t.Pos3 + t.Rod + t.Srok + t.Vihod + t.Death +
                                  t.Pens + t.Mat + t.Travm + t.DopVih + komp);
    }
}

TEST_F(WorkingPeriodTest, WholeYear2003ReadsTheMonthlyTables) {
    addEsn(2003, 1, 1, 1, esnRow(1));
    addEsn(2003, 1, 1, 2, esnRow(2));
    addEsn(2003, 12, 1, 1, esnRow(3));
    addEsn(2003, 12, 2, 1, esnRow(100)); // another employer's table
    // Months 2 to 11 have no table: they count as zero.

    const PeriodTotals t = *periodTotalsForEntry(dm(), QStringLiteral("весьгод"), 2003, 1);
    EXPECT_EQ(t.Zp, Money::fromRoubles(30000 * 6));
    EXPECT_EQ(t.Boln, Money::fromDouble(2.75 * 6));
    EXPECT_EQ(t.s14, Money::fromDouble(17.75 * 6));
    // For 2003 the year form reads no BOLN2DAY, DOPVIH or FCC_NP, so these stay zero even though
    // the tables hold values.
    EXPECT_EQ(t.Boln2day, Money());
    EXPECT_EQ(t.DopVih, Money());
    EXPECT_EQ(t.FCC_NPiPS, Money());
    // Before 2010, Komp is part of the deductions total.
    EXPECT_EQ(t.All_vich, t.Boln + t.Pos15 + t.Pos3 + t.Rod + t.Srok + t.Vihod + t.Death + t.Pens + t.Mat +
                              t.Travm + t.Komp);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

} // namespace
