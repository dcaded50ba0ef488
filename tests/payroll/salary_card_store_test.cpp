// Opening and posting salary cards against a created database: where a new card's figures come
// from, the carry-over and deductions of January from December, re-reading payments, and what a
// posting writes (the card, the social-tax row and their logs, the income registers), keeps, and
// leaves untouched when it fails or when the month's social-tax row was saved since the card opened.
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"
#include "taxes/esn_card/esn_card_store.h"
#include "support/test_env.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

constexpr int kEmployer = 1;

Money rub(double v) { return Money::fromDouble(v); }

class SalaryCardStore : public ::testing::Test {
protected:
    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = kEmployer;
        session().CurrOrgCode = QStringLiteral("1");
        session().CurrMonth = 2;
        prepareEmployeeTables(db.dm(), 2011, kEmployer);
        prepareEmployeeTables(db.dm(), 2012, kEmployer);
        NewEmployee p;
        p.fam = QStringLiteral("Швецова");
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Петровна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
            idn = addEmployee(u, p, 2012, kEmployer);
            // The person's brigade column holds the brigade's key (7); its "№" in the list is 1. The
            // seamstresses' bonus must find the brigade by its key, not by the number shown.
            u.exec(QStringLiteral("update personal set brigada1=7 where idn=?"), {idn});
            u.exec(QStringLiteral("insert into spr_brig (idn, nomer, naim, rabotodat) values (7, 1, ?, 1)"),
                   {QStringLiteral("Швеи ")});
        }));
    }
    void TearDown() override { session() = Session(); }

    CardKey key(int year = 2012, int month = 2) const { return {idn, year, month, kEmployer}; }

    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }
    fb::Table rows(const QString& sql, const fb::Params& params = {}) { return db.dm().Temp.fetchAll(sql, params); }
    int count(const QString& table, int year = 2012, int month = 2) {
        return int(db.dm()
                       .Temp.scalar(QStringLiteral("select count(*) from ") + table +
                                        QStringLiteral(" where idn=? and god=? and mes=? and rabotodat=?"),
                                    {idn, year, month, kEmployer})
                       .toInt());
    }
    double esn(const char* column, int month = 2) {
        return db.dm()
            .Temp
            .scalar(QStringLiteral("select %1 from esn where idn=? and god=2012 and mes=? and rabotodat=1")
                        .arg(QString::fromLatin1(column)),
                    {idn, month})
            .toDouble();
    }

    void pay(const char* date, int sum, const char* what) {
        exec(QStringLiteral("insert into sberbank (idn, data, summa, rabotodat, opisanie) values (?, ?, ?, 1, ?)"),
             {idn, date, sum, what});
    }

    // Opens, lets `edit` type into the card, recomputes and posts, as the window does; `carry`
    // sets what the window's carry button sets after the recomputation.
    bool post(const CardKey& k, const std::function<void(SalaryCard&)>& edit,
              const std::function<void(SalaryCard&)>& carry = {}) {
        OpenedCard o = openSalaryCard(db.dm(), k);
        edit(o.card);
        const CardPreview preview = card::recompute(o.card, o.sources);
        if (carry)
            carry(o.card);
        return postSalaryCard(db.dm(), k, o.card, preview) == MonthWrite::Written;
    }

    TestDb db;
    int idn = 0;
};

} // namespace

TEST_F(SalaryCardStore, NewCardShowsOnlyWhatTheMonthAlreadyHas) {
    ASSERT_TRUE(post(
        key(2012, 1), [](SalaryCard& c) { c.Povrem = rub(1000); }, [](SalaryCard& c) { c.Ost_perenos = rub(123.45); }));
    // Piece-rate output of February (20 pieces of a 90-second article), bank payments of February
    // and one of March, timesheet hours of counted and uncounted kinds.
    exec(QStringLiteral("insert into spr_artikul (idn, naim, norma, tp) values (5, 'шов', 90, 1)"));
    exec(QStringLiteral("insert into spr_type_artikul (id, naim, proc, date_begin, date_end) values "
                        "(1, 'основная', 20, '01-JAN-2012', '31-DEC-2012')"));
    exec(QStringLiteral("insert into sdelno (idn, god, mes, art, vsego, zp, rab) values (?, 2012, 2, 5, 20, 8000, 1)"),
         {idn});
    for (const auto& [date, sum, what] : {std::tuple{"10-FEB-2012", 1500, "Аванс за февраль"},
                                          std::tuple{"25-FEB-2012", 2500, "Зарплата"},
                                          std::tuple{"01-MAR-2012", 999, "Зарплата"}})
        pay(date, sum, what);
    for (const auto& [day, kind] : {std::pair{1, 6}, std::pair{2, 7}, std::pair{3, 1}})
        exec(QStringLiteral("insert into tabel (idn, god, mes, den, kod, hours) values (?, 2012, 2, ?, ?, 8)"),
             {idn, day, kind});

    const OpenedCard o = openSalaryCard(db.dm(), key());
    EXPECT_FALSE(o.stored);
    EXPECT_EQ(o.fio, QStringLiteral("Швецова Анна Петровна"));
    EXPECT_EQ(o.brigadeLabel, QStringLiteral("7 (1=1..5)"));
    EXPECT_TRUE(o.sources.seamstresses);
    EXPECT_EQ(o.card.OstProshMes, rub(123.45));
    EXPECT_EQ(o.card.Sdelno, rub(8000));
    EXPECT_EQ(o.card.Avans, rub(1500));
    EXPECT_EQ(o.card.Pol_tek, rub(2500));
    EXPECT_EQ(o.card.Hours, rub(16));
    EXPECT_EQ(o.card.Normohours, rub(0.5)); // 20 × 90 s
    EXPECT_EQ(o.sources.pieceworkBonus, rub(1600));
    EXPECT_EQ(o.card.VsegoY, rub(1000));
    for (Money SalaryCard::*typed : {&SalaryCard::Povrem, &SalaryCard::Bl_pr, &SalaryCard::Podoh,
                                     &SalaryCard::Prof, &SalaryCard::Vsego_Doh, &SalaryCard::Pos15})
        EXPECT_EQ(o.card.*typed, Money());

    // A payment made after the card was posted shows when it is opened again.
    ASSERT_TRUE(post(key(), [](SalaryCard&) {}));
    pay("28-FEB-2012", 100, "Зарплата");
    const OpenedCard again = openSalaryCard(db.dm(), key());
    EXPECT_TRUE(again.stored);
    EXPECT_EQ(again.card.Pol_tek, rub(2600));
}

TEST_F(SalaryCardStore, JanuaryReadsDecemberOfThePreviousYear) {
    ASSERT_TRUE(post(
        key(2011, 12),
        [](SalaryCard& c) {
            c.Povrem = rub(500);
            c.deductions[0] = rub(400);
            c.deductions[5] = rub(1400); // 114
        },
        [](SalaryCard& c) { c.Ost_perenos = rub(-3.60); }));
    const OpenedCard o = openSalaryCard(db.dm(), key(2012, 1));
    EXPECT_EQ(o.card.OstProshMes, rub(-3.60));
    EXPECT_EQ(o.card.deductions[0], rub(400));
    EXPECT_EQ(o.card.deductions[5], rub(1400));
    EXPECT_EQ(o.card.VsegoY, Money());
}

TEST_F(SalaryCardStore, PostingTwiceReplacesAndLogsBoth) {
    for (double povrem : {19500.0, 19000.0})
        ASSERT_TRUE(post(key(), [&](SalaryCard& c) {
            c.Povrem = rub(povrem);
            c.ARENDA_AUTO = rub(500);
            c.Podoh = rub(2470.40);
            c.Check_Dop = true;
            c.Prem_DOP = rub(10);
        }));
    EXPECT_EQ(count(QStringLiteral("zp_karta")), 1);
    EXPECT_EQ(count(QStringLiteral("esn")), 1);
    EXPECT_EQ(count(QStringLiteral("zp_karta_log")), 2);
    EXPECT_EQ(count(QStringLiteral("esn_log")), 2);
    const fb::Table card = rows(QStringLiteral("select vsego_doh, isp_auto, dop_prem, dop_prem_hand, prem_pers, dolg "
                                               "from zp_karta where idn=?"),
                                {idn});
    EXPECT_DOUBLE_EQ(card.rows[0][0].toDouble(), 19510);
    EXPECT_DOUBLE_EQ(card.rows[0][1].toDouble(), 500);
    EXPECT_DOUBLE_EQ(card.rows[0][2].toDouble(), 10);
    EXPECT_EQ(card.rows[0][3].toString(), QStringLiteral("Y"));
    EXPECT_EQ(card.rows[0][4].toString(), QStringLiteral("N"));
    EXPECT_DOUBLE_EQ(card.rows[0][5].toDouble(), 0);
    // The vehicle-use compensation is not part of the social-tax gross.
    EXPECT_DOUBLE_EQ(esn("vsego"), 19010);
    EXPECT_DOUBLE_EQ(esn("podoh"), 2470.40);
    // Contributions as previewed: 22 % + 5.1 % + 2.9 % of 19 010 for a woman born in 1960.
    EXPECT_DOUBLE_EQ(esn("s14"), 4182.20);
    EXPECT_DOUBLE_EQ(esn("ffomc"), 969.51);
    EXPECT_DOUBLE_EQ(esn("fcc"), 551.29);
    const fb::Table log = rows(QStringLiteral("select comp, data from zp_karta_log where idn=?"), {idn});
    EXPECT_FALSE(log.rows[0][0].toString().isEmpty());
    EXPECT_TRUE(log.rows[0][1].toDateTime().isValid());
}

TEST_F(SalaryCardStore, IncomeRegistersFollowTheSickPay) {
    ASSERT_TRUE(post(key(), [](SalaryCard& c) {
        c.Povrem = rub(20000);
        c.BL_soc = rub(3000);
        c.Bl_pr = rub(1000);
        c.Podoh = rub(2600);
        c.deductions[0] = rub(400);
        c.deductions[5] = rub(2800);
    }));
    const QString sql = QStringLiteral("select sumnac, ud_real from nd_doxn where idn=? and god=2012 and mes=2 "
                                       "and rabotodat=1 and kodnac=?");
    const fb::Table pay = rows(sql, {idn, kIncomePay});
    ASSERT_EQ(pay.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(pay.rows[0][0].toDouble(), 20000);
    EXPECT_DOUBLE_EQ(pay.rows[0][1].toDouble(), 2600);
    const fb::Table sick = rows(sql, {idn, kIncomeSickPay});
    ASSERT_EQ(sick.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(sick.rows[0][0].toDouble(), 4000);
    EXPECT_EQ(rows(QStringLiteral("select kol114 from nd_lgot where idn=?"), {idn}).rows.at(0)[0].toInt(), 2);

    // Re-saved without sick pay: the month's sick-pay income goes.
    ASSERT_TRUE(post(key(), [](SalaryCard& c) {
        c.BL_soc = Money();
        c.Bl_pr = Money();
    }));
    EXPECT_TRUE(rows(sql, {idn, kIncomeSickPay}).rows.empty());
    EXPECT_DOUBLE_EQ(rows(sql, {idn, kIncomePay}).rows.at(0)[0].toDouble(), 20000);
}

TEST_F(SalaryCardStore, RepostingKeepsTheSocialTaxWindowsColumns) {
    ASSERT_TRUE(post(key(), [](SalaryCard& c) { c.Povrem = rub(1000); }));
    for (const char* column : {"daysboln", "daysnozp", "d_b", "s_b", "d_o", "s_o"})
        EXPECT_DOUBLE_EQ(esn(column), 0) << column; // a new row starts them at zero
    exec(QStringLiteral("update esn set daysboln=5, daysnozp=2, d_b=10, s_b=3000, d_o=28, s_o=9000, "
                        "fcc_np=1.23, v101=7 where idn=?"),
         {idn});
    ASSERT_TRUE(post(key(), [](SalaryCard& c) { c.Povrem = rub(2000); }));
    EXPECT_DOUBLE_EQ(esn("vsego"), 2000);
    const std::pair<const char*, double> kept[] = {{"daysboln", 5}, {"daysnozp", 2}, {"d_b", 10}, {"s_b", 3000},
                                                   {"d_o", 28},     {"s_o", 9000},   {"v101", 7}};
    for (const auto& [column, value] : kept)
        EXPECT_DOUBLE_EQ(esn(column), value) << column;
    // Accident insurance follows the base the card wrote: 0.2 % of 2 000.
    EXPECT_DOUBLE_EQ(esn("fcc_np"), 4);
    // The log copy is the row as it stands after the posting.
    EXPECT_DOUBLE_EQ(rows(QStringLiteral("select max(daysboln) from esn_log where idn=?"), {idn}).rows[0][0].toDouble(), 5);
}

TEST_F(SalaryCardStore, FailedPostingChangesNothing) {
    ASSERT_TRUE(post(key(), [](SalaryCard& c) { c.Povrem = rub(1000); }));
    // The social-tax log refuses rows: the posting fails after the card itself was written.
    exec(QStringLiteral("create exception no_log 'no log'"));
    exec(QStringLiteral("create trigger esn_log_refuse for esn_log before insert as begin exception no_log; end"));
    db.dialogs().messages.clear();
    EXPECT_FALSE(post(key(), [](SalaryCard& c) { c.Povrem = rub(5000); }));
    EXPECT_EQ(db.dialogs().messages, QStringList{kCardSaveFailed});
    EXPECT_DOUBLE_EQ(rows(QStringLiteral("select povrem from zp_karta where idn=?"), {idn}).rows.at(0)[0].toDouble(),
                     1000);
    EXPECT_DOUBLE_EQ(esn("vsego"), 1000);
    EXPECT_EQ(count(QStringLiteral("zp_karta_log")), 1);
}

TEST_F(SalaryCardStore, ClosedMonthOpensButIsMarkedClosed) {
    EXPECT_FALSE(openSalaryCard(db.dm(), key()).monthClosed);
    exec(QStringLiteral("insert into obj_revoke (tabl, god, mes, rab, is_revoke) values ('zp_karta', 2012, 2, 1, 1)"));
    const OpenedCard o = openSalaryCard(db.dm(), key());
    EXPECT_TRUE(o.monthClosed);
    EXPECT_EQ(o.fio, QStringLiteral("Швецова Анна Петровна"));
}

TEST_F(SalaryCardStore, MonthThatMakesNoDateReadsZeros) {
    pay("10-FEB-2012", 1500, "Зарплата");
    db.dialogs().messages.clear();
    const OpenedCard o = openSalaryCard(db.dm(), key(2012, 13));
    EXPECT_EQ(db.dialogs().messages,
              (QStringList{QStringLiteral("Ошибка преобразования даты"), QStringLiteral("Ошибка в дате первого дня.")}));
    EXPECT_EQ(o.card.Pol_tek, Money());
    EXPECT_EQ(o.sources.pieceworkBonus, Money());
    EXPECT_EQ(o.fio, QStringLiteral("Швецова Анна Петровна"));
}

TEST_F(SalaryCardStore, AccidentInsuranceAndTheBaseFollowALowerBase) {
    // A month saved with a base of 30 000, then again with 10 000: accident insurance (0.2 %) and
    // the stored base are those of the base saved last.
    ASSERT_TRUE(post(key(), [](SalaryCard& c) { c.Povrem = rub(30000); }));
    EXPECT_DOUBLE_EQ(esn("fcc_np"), 60);
    EXPECT_DOUBLE_EQ(esn("oblag_pfr2011"), 30000);
    ASSERT_TRUE(post(key(), [](SalaryCard& c) { c.Povrem = rub(10000); }));
    EXPECT_DOUBLE_EQ(esn("fcc_np"), 20);
    EXPECT_DOUBLE_EQ(esn("oblag_pfr2011"), 10000);
}

// The card opened, then the month's social-tax row saved by the social-tax card (another
// workstation, or another window): the card's posting would replace those amounts with its own
// without a word. It stops instead, writing nothing and showing nothing (the window asks); the card
// opened again posts over the new row. Whether the month had a social-tax row when the card opened
// or not, and for comparison a row left alone.
TEST_F(SalaryCardStore, APostingStopsWhenTheMonthsSocialTaxRowWasSavedSinceTheCardOpened) {
    const struct {
        const char* name;
        bool rowWhenOpened;  // the card was posted once before it opened
        bool savedMeanwhile; // the social-tax card saved the month while the card was open
    } cases[] = {
        {"row saved again since", true, true},
        {"row created since", false, true},
        {"row left alone", true, false},
    };
    int month = 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CardKey k = key(2012, month++);
        if (c.rowWhenOpened) {
            ASSERT_TRUE(post(k, [](SalaryCard& card) { card.Povrem = rub(1000); }));
        }
        const int logged = count(QStringLiteral("zp_karta_log"), 2012, k.month);
        OpenedCard opened = openSalaryCard(db.dm(), k);
        if (c.savedMeanwhile) {
            esn::CardRow row;
            row.idn = idn;
            row.year = 2012;
            row.month = k.month;
            row.employer = kEmployer;
            row.amounts.Vsego = rub(777);
            row.computedTax = QStringLiteral("0 р.");
            ASSERT_EQ(esn::saveCard(db.dm(), row), MonthWrite::Written);
        }
        db.dialogs().messages.clear();
        opened.card.Povrem = rub(5000);
        const CardPreview preview = card::recompute(opened.card, opened.sources);
        const CardPosting posting = postOpenedSalaryCard(db.dm(), k, opened.card, preview, opened.storedRow);
        EXPECT_EQ(posting.outcome, MonthWrite::Written);
        EXPECT_FALSE(posting.changedElsewhere) << "the card itself is as it was opened";
        EXPECT_EQ(posting.esnChangedElsewhere, c.savedMeanwhile);
        EXPECT_TRUE(db.dialogs().messages.isEmpty());
        const double vsego = c.savedMeanwhile ? 777 : 5000;
        EXPECT_DOUBLE_EQ(esn("vsego", k.month), vsego) << "the social-tax card's amounts stay";
        EXPECT_EQ(count(QStringLiteral("zp_karta_log"), 2012, k.month), logged + (c.savedMeanwhile ? 0 : 1));
        EXPECT_EQ(count(QStringLiteral("zp_karta"), 2012, k.month), c.rowWhenOpened || !c.savedMeanwhile ? 1 : 0);
        if (!c.savedMeanwhile)
            continue;

        // Saved over knowingly: the rows as they are now are the ones the posting replaces.
        const CardPosting over =
            postOpenedSalaryCard(db.dm(), k, opened.card, preview, readCardRows(db.dm(), k));
        EXPECT_EQ(over.outcome, MonthWrite::Written);
        EXPECT_FALSE(over.esnChangedElsewhere);
        EXPECT_DOUBLE_EQ(esn("vsego", k.month), 5000);
        EXPECT_EQ(count(QStringLiteral("zp_karta_log"), 2012, k.month), logged + 1);
    }
}
