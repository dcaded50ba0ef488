// The demo command on a created database: what it writes is checked against the rules the rest
// of the program relies on (check digits, age groups, totals of the production cards), and the
// command refuses what it cannot do.
#include "demo/enterprise.h"
#include "support/cli_run.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "personnel/check_digits.h"
#include "support/test_env.h"

#include "data/fb/attachment.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The size of the shared demo run. The per-person table counts below compare against it.
constexpr int kEmployees = 90;

// One demo run shared by the checks below: the run is what they examine, not what they change.
class Demo : public ::testing::Test {
protected:
    // Runs once for the suite: a temporary home, scripted dialogs, a fresh main database, and a
    // demo run with a fixed seed. Every test then reads that same database.
    static void SetUpTestSuite() {
        s_home = std::make_unique<TempHome>();
        s_dialogs = std::make_unique<ScriptedDialogs>();
        s_previous = Dialogs::install(s_dialogs.get());
        s_path = freshMainDatabase(s_home->file(QStringLiteral("main.fdb")));
        s_run =
            runCliWith({QStringLiteral("demo"), QStringLiteral("--main"), s_path,
                        QStringLiteral("--employees"), QString::number(kEmployees), QStringLiteral("--year"),
                        QStringLiteral("2012"), QStringLiteral("--seed"), QStringLiteral("5")});
    }
    // The previous dialogs go back before the scripted ones are destroyed, so the installed
    // pointer never refers to a deleted object. The home goes last, with its files.
    static void TearDownTestSuite() {
        Dialogs::install(s_previous);
        s_dialogs.reset();
        s_home.reset();
    }

    // Asserts the shared run succeeded, so each test fails plainly instead of reading an empty
    // database. It then opens a data module for the test.
    void SetUp() override {
        ASSERT_EQ(s_run.code, 0) << s_run.err.toStdString();
        dm.openMain(s_path, testCredentials());
    }

    fb::Table read(const QString& sql, const fb::Params& params = {}) {
        return dm.Temp.fetchAll(sql, params);
    }
    // The scalar is returned as an integer count.
    qint64 count(const QString& sql, const fb::Params& params = {}) {
        return dm.Temp.scalar(sql, params).toInt();
    }

    TDM dm;
    static inline std::unique_ptr<TempHome> s_home;
    static inline std::unique_ptr<ScriptedDialogs> s_dialogs;
    static inline Dialogs* s_previous = nullptr;
    static inline QString s_path;
    static inline CliRun s_run;
};

// The age group by the rule of sex and birth date, written out independently of the generator.
QString ageGroup(const QString& pol, const QDate& born) {
    // Women's cut-off for group 1 comes four years after men's. Anyone born later and up to the
    // end of the third boundary year is group 2, and everyone after that is group 3.
    const QDate lastOfOldest = pol == u"Ж" ? QDate(1956, 12, 31) : QDate(1952, 12, 31);
    if (born <= lastOfOldest)
        return QStringLiteral("1");
    return born <= QDate(1966, 12, 31) ? QStringLiteral("2") : QStringLiteral("3");
}

TEST_F(Demo, FillsEveryTableOfTheEnterprise) {
    // The command's report must show the requested employee count. The three employers and the
    // five tables with one row per person are checked against the same number.
    EXPECT_TRUE(s_run.out.contains(QStringLiteral("employees:         %1").arg(kEmployees)))
        << s_run.out.toStdString();
    EXPECT_EQ(count(QStringLiteral("select count(*) from rabotodat")), 3);
    for (const QString& table :
         {QStringLiteral("personal"), QStringLiteral("adresses"), QStringLiteral("pasp"),
          QStringLiteral("pers_ext"), QStringLiteral("tabel_rab")})
        EXPECT_EQ(count(QStringLiteral("select count(*) from %1").arg(table)), kEmployees)
            << table.toStdString();

    // Every employer has people, each in exactly one employer's columns, and brigades of its own.
    qint64 placed = 0;
    for (int employer = 1; employer <= 3; ++employer) {
        SCOPED_TRACE(employer);
        // A person belongs to an employer when that employer's rab column holds a string of twelve
        // ones.
        const qint64 people = count(
            QStringLiteral("select count(*) from tabel_rab where god = '2012' and rab%1 = '111111111111'")
                .arg(employer));
        EXPECT_GT(people, 0);
        placed += people;
        EXPECT_GT(count(QStringLiteral("select count(*) from spr_brig where rabotodat = ?"), {employer}), 0);
        // No person's brigade in this employer's column belongs to a brigade of another employer.
        EXPECT_EQ(
            count(QStringLiteral("select count(*) from personal p join spr_brig b on b.idn = p.brigada%1 "
                                 "where b.rabotodat <> ?")
                      .arg(employer),
                  {employer}),
            0);
    }
    // The per-employer counts must add up to the whole staff, so nobody is left unplaced.
    EXPECT_EQ(placed, kEmployees);

    // A year of timesheets: every person has entries in every month, and no more working days
    // than the calendar has.
    EXPECT_EQ(count(QStringLiteral(
                  "select count(*) from (select idn, mes from tabel where god = 2012 group by idn, mes)")),
              kEmployees * 12);
    // The previous check wants 90 × 12 = 1080 person-months. This one wants each person-month to
    // have exactly as many entries as the calendar's working days for that month.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from (select t.idn, t.mes from tabel t join spr_rab_calend c "
                             "on c.god = t.god and c.mes = t.mes group by t.idn, t.mes, c.rabday "
                             "having count(*) <> c.rabday)")),
        0);
    // Every timesheet code must exist in spr_tab_ob.
    EXPECT_EQ(count(QStringLiteral("select count(*) from tabel t where not exists "
                                   "(select 1 from spr_tab_ob k where k.idn = t.kod)")),
              0);
}

TEST_F(Demo, ProductionCardsAddUp) {
    ASSERT_GT(count(QStringLiteral("select count(*) from sdelno")), kEmployees);
    // Builds `s.v1+s.v2+…+s.v31`, the sum of the 31 day columns that each card's total must equal.
    QString days;
    for (int d = 1; d <= 31; ++d)
        days += QStringLiteral("%1s.v%2").arg(d > 1 ? QStringLiteral("+") : QString()).arg(d);
    // The total is the month's pieces, and the pay is the total at the article's rate.
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from sdelno s join spr_artikul a on a.idn = s.art "
                             "where abs(s.vsego - (%1)) > 0.001 or abs(s.zp - s.vsego * a.rasc) > 0.006 "
                             "or s.rab is null or a.parent = 1")
                  .arg(days)),
        0);
    // Every article shows under its group in the working month's list.
    EXPECT_EQ(count(QStringLiteral("select count(*) from spr_artikul s where s.parent <> 1 and not exists "
                                   "(select 1 from spr_artikul_operacia o where o.idn = s.operacia)")),
              0);
}

TEST_F(Demo, PeopleCarryValidNumbersAndTheirAgeGroups) {
    // INN and insurance number are either "N" or valid by their check digits, and an INN also
    // carries the fixed prefix. The tax type column must equal the age group the test computes
    // itself.
    const fb::Table people =
        read(QStringLiteral("select inn, str_nomer, pol, date_roj, type_nalog, otch from personal"));
    ASSERT_EQ(people.rows.size(), size_t(kEmployees));
    QStringList births;
    for (const fb::Row& p : people.rows) {
        const QString inn = p[0].toString(), number = p[1].toString(), pol = p[2].toString();
        SCOPED_TRACE((inn + u' ' + number).toStdString());
        EXPECT_TRUE(inn == u"N" || (isValidPersonInn(inn) && inn.startsWith(QStringLiteral("3722"))));
        EXPECT_TRUE(number == u"N" || isValidInsuranceNumber(number));
        EXPECT_EQ(p[4].toString(), ageGroup(pol, p[3].toDate()));
        // The card takes the sex from the patronymic's last letter.
        EXPECT_EQ(p[5].toString().endsWith(u'а'), pol == u"Ж");
        // Sex and birth date are kept as text so the boundary pairs below can be looked up.
        births << pol + p[3].toDate().toString(QStringLiteral("dd.MM.yyyy"));
    }
    // Both sides of every boundary of the age groups.
    for (const char* side : {"М31.12.1952", "М01.01.1953", "Ж31.12.1956", "Ж01.01.1957", "М31.12.1966",
                             "М01.01.1967", "Ж31.12.1966", "Ж01.01.1967"})
        EXPECT_TRUE(births.contains(QString::fromUtf8(side))) << side;
}

// The test's module is closed so the command can open the file. A second demo on a database that
// already has people exits 1 with its message.
TEST_F(Demo, RefusesADatabaseThatHoldsEmployees) {
    dm.closeMain();
    const CliRun again = runCliWith({QStringLiteral("demo"), QStringLiteral("--main"), s_path,
                                     QStringLiteral("--employees"), QStringLiteral("5")});
    EXPECT_EQ(again.code, 1);
    EXPECT_TRUE(again.err.contains(QStringLiteral("already holds employees"))) << again.err.toStdString();
}

TEST(DemoCommand, SameSeedGivesTheSameEnterprise) {
    // The same seed, size and year give the same people and employers, and a different seed gives
    // different ones, all without a database.
    const synth::Enterprise a = synth::makeEnterprise(11, 40, 2012), b = synth::makeEnterprise(11, 40, 2012);
    const synth::Enterprise c = synth::makeEnterprise(12, 40, 2012);
    const auto names = [](const synth::Enterprise& e) {
        QStringList result;
        for (const synth::Worker& w : e.workers)
            result << w.person.fam + w.person.ima + w.person.inn + QString::number(w.employer);
        return result;
    };
    EXPECT_EQ(names(a), names(b));
    EXPECT_NE(names(a), names(c));
}

TEST(DemoCommand, ReportsWhatItCannotDo) {
    TempHome home;
    // A missing database exits 1 with a message and prints nothing on standard output.
    const QString missing = home.file(QStringLiteral("missing.fdb"));
    const CliRun run = runCliWith({QStringLiteral("demo"), QStringLiteral("--main"), missing,
                                   QStringLiteral("--employees"), QStringLiteral("5")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());

    // Each of these command lines exits 2 and prints usage: no count, a count with no value, zero,
    // a count that is not a number, an out-of-range year, a negative seed, an unknown option, an
    // empty count, and a repeated count.
    const QStringList badArguments[] = {
        {QStringLiteral("demo")},
        {QStringLiteral("demo"), QStringLiteral("--employees")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("0")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("many")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("5"), QStringLiteral("--year"),
         QStringLiteral("1999")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("5"), QStringLiteral("--seed"),
         QStringLiteral("-1")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("5"), QStringLiteral("--size"),
         QStringLiteral("2")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QString()},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("5"), QStringLiteral("--employees"),
         QStringLiteral("6")},
    };
    for (const QStringList& args : badArguments) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        const CliRun bad = runCliWith(args + QStringList{QStringLiteral("--main"), missing});
        EXPECT_EQ(bad.code, 2);
        EXPECT_TRUE(bad.err.contains(QStringLiteral("Usage:")));
    }
}

// What a test reads from a database with its own SQL.
double readNumber(const QString& path, const QString& sql, const fb::Params& params = {}) {
    // Opens its own attachment and read-only transaction, apart from any data module, and commits
    // after the read. Counts come back as doubles and are compared as such.
    fb::Attachment db = fb::Attachment::open(path, testCredentials());
    fb::Transaction tx;
    tx.start(db, fb::TxMode::Browse);
    fb::Query q;
    q.bindTo(db, tx);
    const double value = q.scalar(sql, params).toDouble();
    q.close();
    tx.commit();
    return value;
}

// Every year the program works in gets its enterprise: each posted card has its contributions (the
// social tax up to 2009, the contributions from 2010), and the years up to 2005 their monthly
// tables, which hold what the cards posted. Before: 2005 failed on every card ("Не найден тариф
// страховых взносов на 2005 год") and wrote no monthly table; 2003 and 2004 were refused.
TEST(DemoCommand, FillsEveryYearOfTheProgram) {
    TempHome home;
    for (const int year : {2003, 2005, 2009, 2010, 2012, 2017}) {
        SCOPED_TRACE(year);
        // Each year gets its own fresh database and three employees.
        const QString path = freshMainDatabase(home.file(QStringLiteral("demo%1.fdb").arg(year)));
        const CliRun run = runCliWith({QStringLiteral("demo"), QStringLiteral("--main"), path,
                                       QStringLiteral("--employees"), QStringLiteral("3"), QStringLiteral("--year"),
                                       QString::number(year)});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Не найден тариф"))) << run.err.toStdString();
        const double cards =
            readNumber(path, QStringLiteral("select count(*) from zp_karta where god=?"), {year});
        EXPECT_GT(cards, 0);
        // Every posted card has an ESN row. Any row with a positive gross must carry a pension
        // part in one of s14, s12 or n2, and up to 2009 also a federal part.
        EXPECT_EQ(readNumber(path, QStringLiteral("select count(*) from esn where god=?"), {year}), cards);
        EXPECT_EQ(readNumber(path,
                             QStringLiteral("select count(*) from esn where god=? and vsego > 0 and "
                                            "coalesce(s14,0) + coalesce(s12,0) + coalesce(n2,0) = 0"),
                             {year}),
                  0)
            << "a card without its pension contributions";
        if (year <= 2009) {
            EXPECT_EQ(readNumber(path,
                                 QStringLiteral("select count(*) from esn where god=? and vsego > 0 and "
                                                "coalesce(fed_b,0) = 0"),
                                 {year}),
                      0)
                << "a card of the social tax without its federal part";
        }
        if (year <= 2005) {
            // Each monthly table holds the month's posted rows.
            int tables = 0;
            for (int employer = 1; employer <= 3; ++employer) {
                for (int month = 1; month <= 12; ++month) {
                    // The same filter picks the posted rows for both the count and the sums, so
                    // the monthly table is compared with exactly those rows.
                    const QString posted = QStringLiteral(" from esn where god=? and mes=? and rabotodat=?");
                    if (readNumber(path, QStringLiteral("select count(*)") + posted, {year, month, employer}) == 0)
                        continue;
                    ++tables;
                    const QString table = QStringLiteral("esn%1_%2_%3").arg(year).arg(month).arg(employer);
                    // Packs the row count, times a million, together with the column sums into one
                    // number, so a single comparison covers both. For example, 4 rows summing to
                    // 123.45 give 4000123.45.
                    const QString sums = QStringLiteral("select count(*) * 1000000 + sum(vsego) + sum(s14) + "
                                                        "sum(s12) + sum(n2) + sum(fed_b) + sum(fcc)");
                    EXPECT_DOUBLE_EQ(readNumber(path, sums + QStringLiteral(" from ") + table),
                                     readNumber(path, sums + posted, {year, month, employer}))
                        << table.toStdString();
                }
            }
            EXPECT_GT(tables, 0);
        }
    }
}

// A year whose rates the database lacks and the demo cannot supply is refused before anything is
// written.
TEST(DemoCommand, RefusesAYearWithoutRatesBeforeWritingAnything) {
    TempHome home;
    const QString path = freshMainDatabase(home.file(QStringLiteral("norates.fdb")));
    {
        // The year's contribution rates are deleted in a write transaction of their own, committed
        // before the command runs.
        fb::Attachment db = fb::Attachment::open(path, testCredentials());
        fb::Transaction tx;
        tx.start(db, fb::TxMode::Write);
        fb::Query q;
        q.bindTo(db, tx);
        q.execute(QStringLiteral("delete from type_strah where god=2012"));
        q.close();
        tx.commit();
    }
    const CliRun run = runCliWith({QStringLiteral("demo"), QStringLiteral("--main"), path,
                                   QStringLiteral("--employees"), QStringLiteral("3"), QStringLiteral("--year"),
                                   QStringLiteral("2012")});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("no contribution rates for 2012"))) << run.err.toStdString();
    // After the refusal the database must look freshly created: one employer, no people and no
    // brigades.
    EXPECT_EQ(readNumber(path, QStringLiteral("select count(*) from rabotodat")), 1);
    EXPECT_EQ(readNumber(path, QStringLiteral("select count(*) from personal")), 0);
    EXPECT_EQ(readNumber(path, QStringLiteral("select count(*) from spr_brig")), 0);
}

// A run that stops in its first unit of employees leaves no brigades or articles behind, so the
// next run does not add them a second time.
TEST(DemoCommand, ARunStoppedBeforeTheEmployeesLeavesNoReferenceRows) {
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = Dialogs::install(&dialogs);
    // The stopped database gets a trigger that raises an exception on every insert into personal,
    // so the run fails at its first employee. The clean database receives the same run without the
    // trigger.
    const QString stopped = freshMainDatabase(home.file(QStringLiteral("stopped.fdb")));
    const QString clean = freshMainDatabase(home.file(QStringLiteral("clean.fdb")));
    const QStringList demo = {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("8"),
                              QStringLiteral("--main")};
    const auto reference = [](const QString& path) {
        TDM dm;
        dm.openMain(path, testCredentials());
        return std::pair(dm.Temp.scalar(QStringLiteral("select count(*) from spr_brig")).toInt(),
                         dm.Temp.scalar(QStringLiteral("select count(*) from spr_artikul")).toInt());
    };
    const auto before = reference(stopped);
    {
        TDM dm;
        dm.openMain(stopped, testCredentials());
        // The exception is created and committed in its own unit before the trigger that names it.
        ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("create exception e_stop \"stop\"")); }));
        ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) {
            u.exec(QStringLiteral("create trigger t_stop for personal before insert as begin exception e_stop; end"));
        }));
    }
    // The stopped run exits 1 and must leave the brigade and article counts as they were before
    // it.
    EXPECT_EQ(runCliWith(demo + QStringList{stopped}).code, 1);
    EXPECT_EQ(reference(stopped), before);
    {
        TDM dm;
        dm.openMain(stopped, testCredentials());
        ASSERT_TRUE(dm.runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("drop trigger t_stop")); }));
    }
    // With the trigger dropped, a second run on the stopped database must add as many brigades and
    // articles as a single run on the clean database.
    ASSERT_EQ(runCliWith(demo + QStringList{stopped}).code, 0);
    ASSERT_EQ(runCliWith(demo + QStringList{clean}).code, 0);
    EXPECT_EQ(reference(stopped), reference(clean));
    Dialogs::install(previous);
}

// The program opens on the settings' working year: a demo in the database it opens makes its year
// the working year; a demo elsewhere leaves the settings alone.
TEST(DemoCommand, TheDemoOfTheProgramsDatabaseSetsTheWorkingYear) {
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = Dialogs::install(&dialogs);
    Registry registry;
    // Defaults are written first, so the working year has a value to compare against.
    // configuredMainPath is the database the program opens.
    writeRegistryDefaults(registry);
    const QString configured = freshMainDatabase(configuredMainPath());
    const QString other = freshMainDatabase(home.file(QStringLiteral("other.fdb")));
    const auto year = [&] { return registry.readString(reg::Common, QStringLiteral("CurrentYear")); };
    const QString initial = year();

    ASSERT_EQ(runCliWith({QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("3"),
                          QStringLiteral("--year"), QStringLiteral("2010"), QStringLiteral("--main"), other})
                  .code,
              0);
    EXPECT_EQ(year(), initial);
    // Without --main the demo runs on the configured database, so its year becomes the working
    // year.
    ASSERT_EQ(runCliWith({QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("3"),
                          QStringLiteral("--year"), QStringLiteral("2010")})
                  .code,
              0);
    EXPECT_EQ(year(), QStringLiteral("2010"));
    // The initial year must differ from 2010; otherwise the previous check would pass without the
    // demo writing anything.
    EXPECT_NE(initial, QStringLiteral("2010"));
    Dialogs::install(previous);
}

} // namespace
