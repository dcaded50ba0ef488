// The month's social-tax recalculation on a created database: every row gets what the monthly
// card computes for the same employee (disabled and simplified months, contract pay, the
// employer's "тип ЕСН" and regime, 2009 against 2010), an age-group change clears the old group's
// columns, the amounts and other employers' rows stay as they are, and a closed month, a missing
// rate row or a failure in the middle of the month change nothing.
#include "core/session.h"
#include "data/TDM.h"
#include "data/year_view.h"
#include "personnel/employee_store.h"
#include "support/cli_run.h"
#include "support/esn_amounts.h"
#include "support/test_env.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_card/esn_card_store.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Every row is stored under this employer unless a test passes another, and always in March, so
// the person flags below are read at their third position.
constexpr int kEmployer = 1;
constexpr int kMonth = 3;

// The ten contribution columns in the order of the update.
const QString kContributionColumns = QStringLiteral("s14, s12, n2, s11, n3, fed_b, ffomc, tfomc, fcc, fcc_np");

// The two flag strings hold one character per month, January first: "001000000000" marks March
// only, and "000100000000" marks April only, which leaves March unmarked.
struct Person {
    const char* pol;
    QDate born;
    const char* disabled = "000000000000";
    const char* simplified = "000000000000";
};

// A stored month: the amounts the base is made of.
struct StoredAmounts {
    // Only vsego has no default, so a brace list fills the fields from the left: {40000, 0, 0, 0,
    // 15000} gives vsego 40000 and dogovor 15000, with everything else 0.
    double vsego, boln = 0, komp = 0, boln2day = 0, dogovor = 0, pos15 = 0, mat = 0;
};

// Builds the columns in the same order as kContributionColumns, each passed through
// esn::storedAmount, so a card's result compares directly with a row read back by stored().
std::vector<double> columnsOf(const Contributions& c) {
    const Money all[] = {c.S14, c.S12, c.N2, c.S11, c.N3, c.FED_B, c.FFOMC, c.TFOMC, c.FCC, c.FCC_NP};
    std::vector<double> v;
    for (Money m : all)
        v.push_back(esn::storedAmount(m));
    return v;
}

// SetUp saves the global session and TearDown puts it back, so whatever a test changes in it does
// not reach the next test.
class EsnRecalc : public ::testing::Test {
protected:
    void SetUp() override { m_session = session(); }
    void TearDown() override { session() = m_session; }

    TDM& dm() { return db.dm(); }

    // Numbers each surname so every employee is distinct. It remembers the Person under the
    // returned idn because cardComputes needs the same sex, birth date and flags to look up rates.
    // If the unit fails, the expectation is reported and idn stays 0.
    int addPerson(int year, const Person& p) {
        NewEmployee e;
        e.fam = QStringLiteral("Работник%1").arg(++m_people);
        e.ima = QStringLiteral("Имя");
        e.otch = QStringLiteral("Отчество");
        e.pol = QString::fromUtf8(p.pol);
        e.dateRoj = p.born;
        e.typeNalog = QStringLiteral("1");
        e.isInvalid = QString::fromLatin1(p.disabled);
        e.uprNalog = QString::fromLatin1(p.simplified);
        prepareEmployeeTables(dm(), year, kEmployer);
        int idn = 0;
        EXPECT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, e, year, kEmployer); }));
        m_persons[idn] = p;
        return idn;
    }

    // The row as a card or the salary card left it, with contributions that no rate gives.
    void storeRow(int idn, int year, const StoredAmounts& a, int employer = kEmployer) {
        // The contribution columns get 11 to 20, which no rate produces, so a column that still
        // holds its value after a run was not rewritten. pos3 through dopvih are 0, so they add
        // nothing to the base.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral("insert into esn (idn, god, mes, rabotodat, vsego, boln, komp, boln2day, dogovor,"
                                  " pos15, mat, pos3, rod, srok, vihod, death, pens, travm, dopvih, ") +
                       kContributionColumns +
                       QStringLiteral(") values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0,"
                                      " 11, 12, 13, 14, 15, 16, 17, 18, 19, 20)"),
                   {idn, year, kMonth, employer, a.vsego, a.boln, a.komp, a.boln2day, a.dogovor, a.pos15, a.mat});
        }));
    }

    // Returns an empty vector when no row matches, so a missing row fails the comparison instead
    // of crashing. Temp is closed after the read so the next statement does not find it still
    // open.
    std::vector<double> stored(int idn, int year, int employer = kEmployer) {
        const fb::Table t = dm().Temp.fetchAll(QStringLiteral("select ") + kContributionColumns +
                                                   QStringLiteral(" from esn where idn=? and god=? and mes=? and"
                                                                  " rabotodat=?"),
                                               {idn, year, kMonth, employer});
        dm().Temp.close();
        std::vector<double> v;
        if (!t.rows.empty())
            for (const fb::Value& value : t.rows[0])
                v.push_back(value.toDouble());
        return v;
    }

    // What the monthly card computes for the employee's stored month: the card's opening read,
    // the card's rate lookup with the employer's regime and the card's computation.
    std::vector<double> cardComputes(int idn, int year, int taxRegime, int esnType) {
        // The month must already be stored; the expectation fails otherwise. The card's own
        // deductions and earlier months feed computeCard, so the recalculation is judged against
        // the card path, not against separate formulas.
        const esn::CardOpening o = esn::openCard(dm(), idn, year, kMonth, kEmployer);
        EXPECT_TRUE(o.stored.has_value());
        const EsnMonthAmounts& s = *o.stored;
        const esn::CardAmounts a = cardAmountsOf(s, o.deductions);
        const Person& p = m_persons.at(idn);
        const ContributionRates rates = FindContributionRates(
            dm(), EmployeeForRates{QString::fromUtf8(p.pol), p.born, QString::fromLatin1(p.disabled),
                                   QString::fromLatin1(p.simplified)},
            year, taxRegime);
        dm().Temp.close();
        return columnsOf(
            esn::computeCard(a, o.earlier, o.earlierTax, rates, year, kMonth, esnType).contributions);
    }

    // Writes the regime into type_nalog and the ESN type into idn_esn on the employer's row, which
    // both the recalculation and cardComputes then read.
    void setEmployer(int taxRegime, int esnType) {
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
            u.exec(QStringLiteral("update rabotodat set type_nalog=?, idn_esn=? where idn=?"),
                   {taxRegime, esnType, kEmployer});
        }));
    }

    // Rate rows of 2009, which the created database does not hold: the same as 2010's.
    void addRatesOf2009() {
        // Copies every 2010 rate row under year "2009". Without it, a 2009 month has no rate row
        // and would end as MissingRates.
        ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) {
            u.exec(QStringLiteral(
                "insert into type_strah (idn, god, pol, date_start, date_end, strah, nakop, porog, sum_porog,"
                " proc_porog, sum_porog_nakop, proc_porog_nakop, fcc, fcc_100, fomc, fomc_100, tomc, tomc_100,"
                " fed_b, fcc_np, type_nalog) select idn, \"2009\", pol, date_start, date_end, strah, nakop,"
                " porog, sum_porog, proc_porog, sum_porog_nakop, proc_porog_nakop, fcc, fcc_100, fomc, fomc_100,"
                " tomc, tomc_100, fed_b, fcc_np, type_nalog from type_strah where god=\"2010\""));
        }));
    }

    // Closes Temp after the run so later reads in the test start on a closed statement.
    esnrecalc::Result recalc(int year) {
        const esnrecalc::Result r = esnrecalc::recalculateMonth(dm(), {year, kMonth, kEmployer});
        dm().Temp.close();
        return r;
    }

    void expectMonthUnchanged(const std::function<void(int middle)>& arrange, esnrecalc::Result::Status status,
                              const QString& messagePart);

    // db is a fresh created database per test. m_people only grows, so surnames stay unique across
    // loop iterations.
    TestDb db;
    Session m_session;
    int m_people = 0;
    std::map<int, Person> m_persons;
};

} // namespace

TEST_F(EsnRecalc, EveryRowGetsWhatTheCardComputesForIt) {
    struct Case {
        const char* what;
        int year;
        Person person;
        StoredAmounts amounts;
    };
    const Case cases[] = {
        {"group 1, plain", 2012, {"М", QDate(1960, 5, 1)}, {30000}},
        {"group 2, woman", 2012, {"Ж", QDate(1980, 2, 2)}, {25000.55}},
        {"disabled in March", 2012, {"М", QDate(1975, 1, 1), "001000000000"}, {20000}},
        {"disabled in April only", 2012, {"М", QDate(1975, 1, 1), "000100000000"}, {20000}},
        {"simplified in March", 2012, {"Ж", QDate(1970, 6, 6), "000000000000", "001000000000"}, {18000}},
        {"contract pay", 2012, {"М", QDate(1985, 3, 3)}, {40000, 0, 0, 0, 15000}},
        {"sick pay, the employer's days, exempt kinds", 2012, {"М", QDate(1962, 3, 3)},
         {41000, 3000, 0, 1200, 0, 500, 700}},
        {"compensation for leave stays in the base", 2010, {"М", QDate(1962, 3, 3)}, {31000, 0, 1000, 500}},
        {"compensation for leave leaves the base", 2009, {"М", QDate(1962, 3, 3)}, {31000, 0, 1000, 500}},
        {"halves of a kopeck", 2012, {"Ж", QDate(1990, 9, 9)}, {12345.67, 0, 0, 0, 1000.01}},
    };
    // The cases include 2009 months, which need these copied rates.
    addRatesOf2009();
    // Three employer settings: regimes 1 and 2 with ESN type 1, and regime 1 with type 2. Each
    // pass adds a new set of employees.
    for (const auto& [taxRegime, esnType] : {std::pair{1, 1}, {2, 1}, {1, 2}}) {
        SCOPED_TRACE(QStringLiteral("regime %1, ESN type %2").arg(taxRegime).arg(esnType).toStdString());
        setEmployer(taxRegime, esnType);
        std::vector<std::pair<int, const Case*>> rows;
        for (const Case& c : cases) {
            const int idn = addPerson(c.year, c.person);
            storeRow(idn, c.year, c.amounts);
            rows.emplace_back(idn, &c);
        }
        // One run per year the cases use. A case's row is only rewritten by the run of its own
        // year.
        for (int year : {2009, 2010, 2012}) {
            const esnrecalc::Result r = recalc(year);
            ASSERT_EQ(r.status, esnrecalc::Result::Status::Done) << r.message.toStdString();
        }
        // The card result is computed with the same regime and type the employer was given in this
        // pass.
        for (const auto& [idn, c] : rows)
            EXPECT_EQ(stored(idn, c->year), cardComputes(idn, c->year, taxRegime, esnType)) << c->what;
        // The engine must not show any dialog during a run.
        EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'\n').toStdString();
        // Clears the month's rows so the next pass recalculates only its own new employees' rows.
        ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("delete from esn")); }));
    }
}

TEST_F(EsnRecalc, WorkedFiguresOfTheMonth) {
    // 2012, group 1 (STRAH 22, FCC 2.9, FOMC 5.1, FCC_NP 0.2); 2009 keeps KOMP out of the base.
    addRatesOf2009();
    const int plain = addPerson(2012, {"М", QDate(1960, 5, 1)});
    // Base 10000 with contract pay 2000: S14 is 22% of 10000 = 2200 and FFOMC is 5.1% = 510. FCC
    // and FCC_NP use 8000, the base without the contract pay: 2.9% gives 232 and 0.2% gives 16.
    storeRow(plain, 2012, {10000, 0, 0, 0, 2000});
    const int disabled = addPerson(2012, {"М", QDate(1960, 5, 1), "001000000000"});
    // Disabled in March: only S14 is charged (2200), and every other column is 0.
    storeRow(disabled, 2012, {10000});
    const int with2009 = addPerson(2009, {"М", QDate(1962, 3, 3)});
    // 2009 takes KOMP out of the base: 11000 - 1000 = 10000 gives 2000, 110, 200, 290 and 20 at
    // the 2010 rates.
    storeRow(with2009, 2009, {11000, 0, 1000});
    const int with2010 = addPerson(2010, {"М", QDate(1962, 3, 3)});
    // In 2010 KOMP stays in the base and boln2day comes out: 11000 - 500 = 10500 gives 2100,
    // 115.5, 210, 304.5 and 21.
    storeRow(with2010, 2010, {11000, 0, 1000, 500});
    // All three years must be run, because each row is recalculated only by the run of its own
    // year.
    for (int year : {2009, 2010, 2012})
        ASSERT_EQ(recalc(year).status, esnrecalc::Result::Status::Done);
    //                                             S14     S12 N2 S11 N3 FED_B FFOMC TFOMC  FCC  FCC_NP
    EXPECT_EQ(stored(plain, 2012), (std::vector<double>{2200, 0, 0, 0, 0, 0, 510, 0, 232, 16}));
    EXPECT_EQ(stored(disabled, 2012), (std::vector<double>{2200, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // 2010 rates of group 1: STRAH 20, FCC 2.9, FOMC 1.1, TOMC 2, FCC_NP 0.2.
    EXPECT_EQ(stored(with2009, 2009), (std::vector<double>{2000, 0, 0, 0, 0, 0, 110, 200, 290, 20}));
    EXPECT_EQ(stored(with2010, 2010), (std::vector<double>{2100, 0, 0, 0, 0, 0, 115.5, 210, 304.5, 21}));
}

TEST_F(EsnRecalc, AnAgeGroupChangeClearsTheOldGroupsColumns) {
    // Born 31.12.1966, the employee is in group 1 and gets S14 = 22% of 10000.
    const int idn = addPerson(2012, {"М", QDate(1966, 12, 31)});
    storeRow(idn, 2012, {10000});
    ASSERT_EQ(recalc(2012).status, esnrecalc::Result::Status::Done);
    EXPECT_EQ(stored(idn, 2012)[0], 2200) << "group 1: S14";
    // The birth date was corrected: the person falls into group 2.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        // Moving the birth date by one day to 01.01.1967 puts the employee in group 2. The rerun
        // must zero S14 and fill S12 (16%) and N2 (6%) of the same 10000.
        u.exec(QStringLiteral("update personal set date_roj=? where idn=?"), {QDate(1967, 1, 1), idn});
    }));
    ASSERT_EQ(recalc(2012).status, esnrecalc::Result::Status::Done);
    const std::vector<double> after = stored(idn, 2012);
    EXPECT_EQ(after[0], 0) << "the old group's S14 is cleared";
    EXPECT_EQ(after[1], 1600) << "S12";
    EXPECT_EQ(after[2], 600) << "N2";
}

TEST_F(EsnRecalc, OnlyTheContributionsOfTheEmployersMonthChange) {
    const int idn = addPerson(2012, {"М", QDate(1960, 5, 1)});
    // Nonzero boln, pos15 and mat show that none of the month's amounts is rewritten.
    storeRow(idn, 2012, {10000, 100, 0, 0, 0, 50, 70});
    storeRow(idn, 2012, {10000}, 2); // the same person at another employer
    const QString amounts = QStringLiteral(
        "select vsego, boln, komp, boln2day, dogovor, pos15, mat, podoh, c103, d_b, s_b from esn where idn=? and god=2012"
        " and mes=? and rabotodat=?");
    // Reads the amounts as text, with nulls kept as "null", so any change to a value or to its
    // nullness counts as a difference.
    const auto read = [&](int employer) {
        const fb::Table t = dm().Temp.fetchAll(amounts, {idn, kMonth, employer});
        dm().Temp.close();
        std::vector<QString> v;
        for (const fb::Value& x : t.rows.at(0))
            v.push_back(x.isNull() ? QStringLiteral("null") : x.toString());
        return v;
    };
    const std::vector<QString> before = read(kEmployer);
    const esnrecalc::Result r = recalc(2012);
    ASSERT_EQ(r.status, esnrecalc::Result::Status::Done);
    // Only the employer's own row is counted; the row under employer 2 is not.
    EXPECT_EQ(r.rows, 1);
    EXPECT_EQ(read(kEmployer), before);
    // The other employer's row keeps its 11 to 20, while this employer's row no longer holds them.
    EXPECT_EQ(stored(idn, 2012, 2), (std::vector<double>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
    EXPECT_NE(stored(idn, 2012), (std::vector<double>{11, 12, 13, 14, 15, 16, 17, 18, 19, 20}));
}

// Three employees with stored rows; `arrange` spoils the month for the second; the run must end
// with `status` and every row as it was.
void EsnRecalc::expectMonthUnchanged(const std::function<void(int middle)>& arrange, esnrecalc::Result::Status status,
                                     const QString& messagePart) {
    // The values storeRow put into each row; every row must still hold them after the refused or
    // failed run.
    const std::vector<double> untouched{11, 12, 13, 14, 15, 16, 17, 18, 19, 20};
    std::vector<int> idns;
    for (int i = 0; i < 3; ++i) {
        // Birth years 1960 to 1962, all in group 1, so only what arrange does to the middle
        // employee spoils the month.
        idns.push_back(addPerson(2012, {"М", QDate(1960 + i, 5, 1)}));
        storeRow(idns.back(), 2012, {10000});
    }
    // Only the second employee is spoiled, so the first row would already be processed when the
    // run stops.
    arrange(idns[1]);
    const esnrecalc::Result r = recalc(2012);
    EXPECT_EQ(r.status, status);
    // A refused or failed run reports no rows.
    EXPECT_EQ(r.rows, 0);
    EXPECT_TRUE(r.message.contains(messagePart)) << r.message.toStdString();
    for (int idn : idns)
        EXPECT_EQ(stored(idn, 2012), untouched) << idn;
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << "the engine shows nothing";
}

TEST_F(EsnRecalc, AClosedMonthIsRefused) {
    expectMonthUnchanged(
        [this](int) {
            ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) {
                // Marks the esn table of March 2012 for employer 1 as closed (is_revoke 1), which
                // the run must refuse.
                u.exec(QStringLiteral("insert into obj_revoke (tabl, god, mes, rab, is_revoke) values"
                                      " (\"esn\", 2012, 3, 1, 1)"));
            }));
        },
        esnrecalc::Result::Status::MonthClosed, QString());
}

TEST_F(EsnRecalc, AMissingRateRowStopsBeforeAnythingIsWritten) {
    expectMonthUnchanged(
        [this](int middle) {
            ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
                // No rate row matches a woman born in 2014. The expected message names IDN 2,
                // which is the middle employee in a freshly created database.
                u.exec(QStringLiteral("update personal set date_roj=?, pol=? where idn=?"),
                       {QDate(2014, 1, 1), QStringLiteral("Ж"), middle});
            }));
        },
        esnrecalc::Result::Status::MissingRates, QStringLiteral("(IDN 2): год 2012, пол женский, режим налогообложения 1"));
}

TEST_F(EsnRecalc, AFailureInTheMiddleLeavesTheMonthAsItWas) {
    expectMonthUnchanged(
        [this](int middle) {
            // The exception and the trigger are created in separate units, because the trigger
            // refers to the exception.
            ASSERT_TRUE(dm().runUnit(
                [](UnitOfWork& u) { u.exec(QStringLiteral("create exception esn_refused \"refused\"")); }));
            ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
                // The trigger fails the update of the middle employee's row only. The first row,
                // already updated in the same run, must be restored too, so every row holds 11 to
                // 20 afterwards.
                u.exec(QStringLiteral("create trigger esn_refuse for esn before update as begin"
                                      " if (new.idn = %1) then exception esn_refused; end")
                           .arg(middle));
            }));
        },
        esnrecalc::Result::Status::Failed, QStringLiteral("refused"));
}

TEST_F(EsnRecalc, TheBatchVerbRunsTheSameRecalculation) {
    const int man = addPerson(2012, {"М", QDate(1960, 5, 1)});
    storeRow(man, 2012, {30000, 0, 0, 0, 1000});
    const int woman = addPerson(2012, {"Ж", QDate(1980, 2, 2), "001000000000"});
    storeRow(woman, 2012, {25000});
    // The month is written without a leading zero and comes back as "03.2012" in the output.
    // --main gives the database path.
    const QStringList args{QStringLiteral("recalc-esn"), QStringLiteral("--year"), QStringLiteral("2012"),
                           QStringLiteral("--month"),    QStringLiteral("3"),     QStringLiteral("--employer"),
                           QStringLiteral("1"),          QStringLiteral("--main"), db.path()};
    const CliRun done = runCliWith(args);
    EXPECT_EQ(done.code, 0) << done.err.toStdString();
    EXPECT_EQ(done.out, QStringLiteral("recalc-esn: 2 rows of 03.2012 recalculated for employer 1\n"));
    // The command line must give what the card computes, as the engine does.
    EXPECT_EQ(stored(man, 2012), cardComputes(man, 2012, 1, 1));
    EXPECT_EQ(stored(woman, 2012), cardComputes(woman, 2012, 1, 1));

    ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into obj_revoke (tabl, god, mes, rab, is_revoke) values (\"esn\", 2012, 3, 1, 1)"));
    }));
    const CliRun closed = runCliWith(args);
    // A closed month ends with code 1 and an error naming it, and writes nothing.
    EXPECT_EQ(closed.code, 1);
    EXPECT_TRUE(closed.err.contains(QStringLiteral("is closed"))) << closed.err.toStdString();

    // Without --month and --employer the command exits with code 2.
    const CliRun usage = runCliWith({QStringLiteral("recalc-esn"), QStringLiteral("--year"), QStringLiteral("2012")});
    EXPECT_EQ(usage.code, 2);
}
