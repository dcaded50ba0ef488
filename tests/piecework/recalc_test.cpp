// The month's recalculations against a created database: repricing equals what the production
// cards computed, one unit per month, closed months refused; the bonus recalculation writes the
// salary card's own figures.
#include "piecework_fixture.h"

#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"

using namespace piecework;

namespace {

class Recalc : public PieceworkDb {
protected:
    Money cardPay(int idn, int employer = 1) {
        return Money::fromDouble(scalar(QStringLiteral("select sdelno from zp_karta where idn=? and god=2012 and mes=3"
                                                       " and rabotodat=?"),
                                        {idn, employer})
                                     .toDouble());
    }
    void card(int idn, int employer = 1) {
        exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat) values(?, 2012, 3, ?)"), {idn, employer});
    }
    Money rowPay(int idn, int art) {
        return Money::fromDouble(
            scalar(QStringLiteral("select zp from sdelno where idn=? and art=? and god=2012 and mes=3"), {idn, art})
                .toDouble());
    }
};

} // namespace

TEST_F(Recalc, RepricingEqualsTheSumOfTheProductionCards) {
    const int a = article(QStringLiteral("Платье"), "1.2345");
    const int b = article(QStringLiteral("Юбка"), "123.4567");
    Money expected;
    expected += save({7, 2012, 3, 1, a}, {"10", "3"}).pay;
    expected += save({7, 2012, 3, 1, b}, {"2", "", "1"}).pay;
    save({8, 2012, 3, 1, a}, {"4"});
    save({7, 2012, 3, 2, a}, {"100"}); // another employer's row of the same person
    card(7);
    card(8);
    card(7, 2);

    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1);
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(cardPay(7), expected);
    EXPECT_EQ(cardPay(7), rowPay(7, a) + rowPay(7, b));
    EXPECT_EQ(cardPay(8), rub("4.94"));
    EXPECT_EQ(cardPay(7, 2), Money()); // not this employer's
    EXPECT_EQ(recalcSummary(2012, 3, r.rows), QStringLiteral("Всего пересчитано для 2012 года и месяца № 3 : 3 записи(ей)"));
    // The rate used is kept with its four decimals.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select art_rasc from sdelno where art=? and idn=7"), {b}).toDouble(), 123.4567);
}

TEST_F(Recalc, RepricingUsesTheCurrentRateAndWholePieces) {
    const int a = article(QStringLiteral("Платье"), "2");
    save({7, 2012, 3, 1, a}, {"12,5"});
    save({8, 2012, 3, 1, a}, {"12,4"});
    save({9, 2012, 3, 1, a}, {"12,6"});
    exec(QStringLiteral("update spr_artikul set rasc=3.3333 where idn=?"), {a});
    ASSERT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1).status, RecalcResult::Status::Done);
    EXPECT_EQ(rowPay(7, a), pieceRatePay(rub("3.3333"), 13000)); // 12.5 → 13
    EXPECT_EQ(rowPay(7, a), rub("43.33"));
    EXPECT_EQ(rowPay(8, a), rub("40.00"));
    EXPECT_EQ(rowPay(9, a), rub("43.33"));
}

TEST_F(Recalc, AFailureLeavesTheMonthUnchanged) {
    const int a = article(QStringLiteral("Платье"), "2");
    save({7, 2012, 3, 1, a}, {"10"});
    card(7);
    exec(QStringLiteral("update spr_artikul set rasc=5 where idn=?"), {a});
    // The cards refuse the update: the output rows already repriced must come back.
    exec(QStringLiteral("create exception E_TEST 'refused'"));
    exec(QStringLiteral("create trigger T_TEST for zp_karta before update as begin exception E_TEST; end"));
    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1);
    EXPECT_EQ(r.status, RecalcResult::Status::Failed);
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(rowPay(7, a), rub("20"));
    EXPECT_TRUE(scalar(QStringLiteral("select art_rasc from sdelno where idn=7")).isNull());
}

TEST_F(Recalc, AClosedMonthIsRefused) {
    const int a = article(QStringLiteral("Платье"), "2");
    save({7, 2012, 3, 1, a}, {"10"});
    exec(QStringLiteral("update spr_artikul set rasc=5 where idn=?"), {a});
    exec(QStringLiteral("insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('zp_karta', 2012, 3, 1, 1)"));
    EXPECT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1).status, RecalcResult::Status::MonthClosed);
    EXPECT_EQ(recalcBonuses(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::MonthClosed);
    EXPECT_EQ(rowPay(7, a), rub("20"));
}

TEST_F(Recalc, BonusesAndNormHoursAreTheSalaryCardsFigures) {
    prepareEmployeeTables(db.dm(), 2012, 1);
    NewEmployee p;
    p.fam = QStringLiteral("Швецова");
    p.ima = QStringLiteral("Анна");
    p.otch = QStringLiteral("Петровна");
    p.pol = QStringLiteral("Ж");
    p.dateRoj = QDate(1960, 5, 1);
    p.typeNalog = QStringLiteral("1");
    int idn = 0, sick = 0, byHand = 0;
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        idn = addEmployee(u, p, 2012, 1);
        sick = addEmployee(u, p, 2012, 1);
        byHand = addEmployee(u, p, 2012, 1);
    }));
    const int a = article(QStringLiteral("Платье"), "2.5", "125.5");
    const int b = article(QStringLiteral("Юбка"), "1.2345", "33");
    for (int who : {idn, sick, byHand}) {
        save({who, 2012, 3, 1, a}, {"10", "3,5"});
        save({who, 2012, 3, 1, b}, {"7"});
        card(who);
    }
    save({idn, 2012, 3, 2, a}, {"1000"}); // another employer's output counts for neither
    exec(QStringLiteral("update zp_karta set bl_pr=100 where idn=?"), {sick});
    exec(QStringLiteral("update zp_karta set prem_pers='Y', sumprem=555, prem_boln='Y', prem_bl=77 where idn=?"), {byHand});
    ASSERT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1).status, RecalcResult::Status::Done);
    const RecalcResult r = recalcBonuses(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);

    auto stored = [&](const char* column, int who) {
        return Money::fromDouble(scalar(QStringLiteral("select %1 from zp_karta where idn=? and god=2012 and mes=3"
                                                       " and rabotodat=1").arg(QString::fromLatin1(column)),
                                        {who}).toDouble());
    };
    const OpenedCard opened = openSalaryCard(db.dm(), {idn, 2012, 3, 1});
    // Norm hours: (13.5 × 125.5 + 7 × 33) ÷ 3600 = 0.5348 h, as the card computes them.
    EXPECT_EQ(stored("normohours", idn), card::kopecks(opened.card.Normohours));
    EXPECT_EQ(stored("normohours", idn), rub("0.53"));
    EXPECT_EQ(stored("sumprem", idn), card::kopecks(opened.sources.pieceworkBonus));
    EXPECT_EQ(stored("sumprem", idn), rub("8.73")); // 20 % of 35.00 (13.5 → 14 pieces) + 8.64
    EXPECT_EQ(stored("prem_bl", idn), card::sickLeaveBonus(opened.card, 10));
    EXPECT_EQ(stored("prem_bl", idn), rub("4.36")); // 10 % of 43.64
    EXPECT_EQ(stored("prem_bl", sick), Money());
    EXPECT_EQ(stored("sumprem", byHand), rub("555"));
    EXPECT_EQ(stored("prem_bl", byHand), rub("77"));
}
