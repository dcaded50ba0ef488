// The month's recalculations against a created database: repricing equals what the production
// cards computed, one unit per month, closed months refused; every card the recalculations concern
// is posted again through the salary card's own computation (total, tax, amount to pay, registers,
// social-tax row), or the month is refused; the sick-leave bonus percentage is the card's.
#include "piecework_fixture.h"

#include "audit/audit_store.h"
#include "payroll/card/salary_card_store.h"
#include "personnel/employee_store.h"
#include "piecework/piece_rules.h"

using namespace piecework;

namespace {

class Recalc : public PieceworkDb {
protected:
    void SetUp() override {
        PieceworkDb::SetUp();
        prepareEmployeeTables(db.dm(), 2012, 1);
    }

    // A worker of employer 1 whose contribution rates the created database holds.
    int person(const char* surname = "Швецова") {
        NewEmployee p;
        p.fam = QString::fromUtf8(surname);
        p.ima = QStringLiteral("Анна");
        p.otch = QStringLiteral("Петровна");
        p.pol = QStringLiteral("Ж");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        int idn = 0;
        EXPECT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, 1); }));
        return idn;
    }

    // The month's card as the clerk posts it from the window: opened, a time-rate amount typed,
    // rounding to tens on, the tax withheld as computed, saved.
    void postCard(int idn, const char* povrem = "0") {
        const CardKey key{idn, 2012, 3, 1};
        OpenedCard o = openSalaryCard(db.dm(), key);
        o.card.Povrem = rub(povrem);
        o.card.Rounded = true;
        CardPreview p = card::recompute(o.card, o.sources);
        o.card.Podoh = p.tax.rounded(Money::Step::Rouble, Money::Halves::ToEven);
        p = card::recompute(o.card, o.sources);
        ASSERT_EQ(postSalaryCard(db.dm(), key, o.card, p), MonthWrite::Written);
    }

    Money stored(const QString& sql, int idn) { return Money::fromDouble(scalar(sql, {idn}).toDouble()); }
    Money cardColumn(const char* column, int idn, int employer = 1) {
        return Money::fromDouble(
            scalar(QStringLiteral("select %1 from zp_karta where idn=? and god=2012 and mes=3"
                                  " and rabotodat=?")
                       .arg(QString::fromLatin1(column)),
                   {idn, employer})
                .toDouble());
    }
    Money cardPay(int idn, int employer = 1) { return cardColumn("sdelno", idn, employer); }
    Money rowPay(int idn, int art) {
        return Money::fromDouble(
            scalar(QStringLiteral("select zp from sdelno where idn=? and art=? and god=2012 and mes=3"),
                   {idn, art})
                .toDouble());
    }
    Money nalud(int idn) {
        return stored(
            QStringLiteral("select nalud from nd_doxn where idn=? and god=2012 and mes=3 and rabotodat=1"
                           " and kodnac=\"ОПЛ\""),
            idn);
    }
    Money esnGross(int idn) {
        return stored(
            QStringLiteral("select vsego from esn where idn=? and god=2012 and mes=3 and rabotodat=1"), idn);
    }

    // The card as opening it computes it now, beside the card as stored: they must be one card.
    void expectStoredIsComputed(int idn) {
        const OpenedCard o = openSalaryCard(db.dm(), {idn, 2012, 3, 1});
        EXPECT_TRUE(o.changedFields.isEmpty()) << o.changedFields.join(u' ').toStdString();
        EXPECT_EQ(cardColumn("vsego_doh", idn), card::kopecks(o.card.Vsego_Doh));
        EXPECT_EQ(cardColumn("summavid", idn), card::kopecks(o.card.SummaVid));
        EXPECT_EQ(readCardPayable(db.dm(), {idn, 2012, 3, 1}), card::kopecks(o.card.SummaVid));
        EXPECT_EQ(esnGross(idn), card::kopecks(card::esnGross(o.card)));
        const CardPreview p = card::computePreview(o.card, o.sources);
        EXPECT_EQ(nalud(idn).toString(0),
                  p.taxText == QStringLiteral("0 р.") ? QStringLiteral("0") : p.taxText);
    }

    audit::AuditResult audit() { return audit::runAudit(db.dm(), {2012, 3, 3, 1}); }
    static std::string findings(const audit::AuditResult& r) {
        std::string out;
        for (const audit::Finding& f : r.findings)
            out += std::to_string(f.idn) + " " + f.what.toStdString() + " " + f.stored.toStdString() + "/" +
                   f.expected.toStdString() + "; ";
        return out;
    }
};

} // namespace

TEST_F(Recalc, RepricingEqualsTheSumOfTheProductionCards) {
    const int a = article(QStringLiteral("Платье"), "1.2345");
    const int b = article(QStringLiteral("Юбка"), "123.4567");
    const int first = person(), second = person("Петрова");
    Money expected;
    expected += save({first, 2012, 3, 1, a}, {"10", "3"}).pay;
    expected += save({first, 2012, 3, 1, b}, {"2", "", "1"}).pay;
    save({second, 2012, 3, 1, a}, {"4"});
    save({first, 2012, 3, 2, a}, {"100"}); // another employer's row of the same person
    postCard(first);
    postCard(second);
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat) values(?, 2012, 3, 2)"), {first});

    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);
    EXPECT_EQ(cardPay(first), expected);
    EXPECT_EQ(cardPay(first), rowPay(first, a) + rowPay(first, b));
    EXPECT_EQ(cardPay(second), rub("4.94"));
    EXPECT_EQ(cardPay(first, 2), Money()); // not this employer's
    EXPECT_EQ(recalcSummary(2012, 3, r.rows),
              QStringLiteral("Всего пересчитано для 2012 года и месяца № 3 : 3 записи(ей)"));
    // The rate used is kept with its four decimals.
    EXPECT_DOUBLE_EQ(
        scalar(QStringLiteral("select art_rasc from sdelno where art=? and idn=?"), {b, first}).toDouble(),
        123.4567);
}

TEST_F(Recalc, RepricingUsesTheCurrentRateAndWholePieces) {
    const int a = article(QStringLiteral("Платье"), "2");
    const int p1 = person(), p2 = person(), p3 = person();
    save({p1, 2012, 3, 1, a}, {"12,5"});
    save({p2, 2012, 3, 1, a}, {"12,4"});
    save({p3, 2012, 3, 1, a}, {"12,6"});
    exec(QStringLiteral("update spr_artikul set rasc=3.3333 where idn=?"), {a});
    ASSERT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::Done);
    EXPECT_EQ(rowPay(p1, a), pieceRatePay(rub("3.3333"), 13000)); // 12.5 → 13
    EXPECT_EQ(rowPay(p1, a), rub("43.33"));
    EXPECT_EQ(rowPay(p2, a), rub("40.00"));
    EXPECT_EQ(rowPay(p3, a), rub("43.33"));
}

TEST_F(Recalc, AFailureLeavesTheMonthUnchanged) {
    const int a = article(QStringLiteral("Платье"), "2");
    const int idn = person();
    save({idn, 2012, 3, 1, a}, {"10"});
    postCard(idn);
    exec(QStringLiteral("update spr_artikul set rasc=5 where idn=?"), {a});
    // The cards refuse the update: the output rows already repriced must come back.
    exec(QStringLiteral("create exception E_TEST 'refused'"));
    exec(QStringLiteral("create trigger T_TEST for zp_karta before update as begin exception E_TEST; end"));
    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1, cardRules());
    EXPECT_EQ(r.status, RecalcResult::Status::Failed);
    EXPECT_EQ(r.rows, 0);
    EXPECT_EQ(rowPay(idn, a), rub("20"));
    EXPECT_TRUE(scalar(QStringLiteral("select art_rasc from sdelno where idn=?"), {idn}).isNull());
}

TEST_F(Recalc, AClosedMonthIsRefused) {
    const int a = article(QStringLiteral("Платье"), "2");
    const int idn = person();
    save({idn, 2012, 3, 1, a}, {"10"});
    exec(QStringLiteral("update spr_artikul set rasc=5 where idn=?"), {a});
    exec(QStringLiteral(
        "insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('zp_karta', 2012, 3, 1, 1)"));
    EXPECT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::MonthClosed);
    EXPECT_EQ(recalcBonuses(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::MonthClosed);
    EXPECT_EQ(rowPay(idn, a), rub("20"));
}

TEST_F(Recalc, BonusesAndNormHoursAreTheSalaryCardsFigures) {
    const int idn = person(), sick = person(), byHand = person();
    const int a = article(QStringLiteral("Платье"), "2.5", "125.5");
    const int b = article(QStringLiteral("Юбка"), "1.2345", "33");
    for (int who : {idn, sick, byHand}) {
        save({who, 2012, 3, 1, a}, {"10", "3,5"});
        save({who, 2012, 3, 1, b}, {"7"});
        postCard(who);
    }
    save({idn, 2012, 3, 2, a}, {"1000"}); // another employer's output counts for neither
    exec(QStringLiteral("update zp_karta set bl_pr=100 where idn=?"), {sick});
    exec(QStringLiteral(
             "update zp_karta set prem_pers='Y', sumprem=555, prem_boln='Y', prem_bl=77 where idn=?"),
         {byHand});
    ASSERT_EQ(recalcPieceRates(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::Done);
    const RecalcResult r = recalcBonuses(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.rows, 3);

    const OpenedCard opened = openSalaryCard(db.dm(), {idn, 2012, 3, 1});
    // Norm hours: (13.5 × 125.5 + 7 × 33) ÷ 3600 = 0.5348 h, as the card computes them.
    EXPECT_EQ(cardColumn("normohours", idn), card::kopecks(opened.card.Normohours));
    EXPECT_EQ(cardColumn("normohours", idn), rub("0.53"));
    EXPECT_EQ(cardColumn("sumprem", idn), card::kopecks(opened.sources.pieceworkBonus));
    EXPECT_EQ(cardColumn("sumprem", idn), rub("8.73")); // 20 % of 35.00 (13.5 → 14 pieces) + 8.64
    EXPECT_EQ(cardColumn("prem_bl", idn), card::sickLeaveBonus(opened.card, 10));
    EXPECT_EQ(cardColumn("prem_bl", idn), rub("4.36")); // 10 % of 43.64
    EXPECT_EQ(cardColumn("prem_bl", sick), Money());
    EXPECT_EQ(cardColumn("sumprem", byHand), rub("555"));
    EXPECT_EQ(cardColumn("prem_bl", byHand), rub("77"));
    for (int who : {idn, sick, byHand})
        expectStoredIsComputed(who);
}

// Before, the repricing wrote the cards' piece-rate pay alone: the total, the tax and the amount
// to pay stayed as posted (here 600.00 repriced to 900.00 beside the posted total of 10 780.00 and
// tax of 1 401, and the self-audit found nothing). Now each card is the card's own computation of
// its sources.
TEST_F(Recalc, EachRepricedCardIsPostedAgainThroughTheCardsComputation) {
    const int a = article(QStringLiteral("Пальто"), "200");
    const int idn = person(), other = person("Петрова");
    save({idn, 2012, 3, 1, a}, {"3"});
    save({other, 2012, 3, 1, a}, {"1"});
    postCard(idn, "10000");
    postCard(other, "5000");
    const Money totalBefore = cardColumn("vsego_doh", idn);
    const Money taxBefore = nalud(idn);
    const qint64 logsBefore =
        scalar(QStringLiteral("select count(*) from zp_karta_log where idn=?"), {idn}).toInt();
    exec(QStringLiteral("update spr_artikul set rasc=300 where idn=?"), {a});

    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.cardsWritten, 2);
    EXPECT_EQ(cardPay(idn), rub("900"));
    // 300 more pay: 60 of bonus (20 %), 30 for no sick leave (10 %), 13 % of the 390 in tax.
    EXPECT_EQ(cardColumn("vsego_doh", idn), totalBefore + rub("390"));
    EXPECT_EQ(nalud(idn), taxBefore + rub("51"));
    EXPECT_EQ(cardColumn("podoh", idn), nalud(idn)) << "the month withheld what it computed, and still does";
    EXPECT_EQ(scalar(QStringLiteral("select count(*) from zp_karta_log where idn=?"), {idn}).toInt(),
              logsBefore + 1);
    expectStoredIsComputed(idn);
    expectStoredIsComputed(other);
    const audit::AuditResult found = audit();
    EXPECT_TRUE(found.clean()) << findings(found);
    EXPECT_EQ(recalcSummary(2012, 3, r),
              QStringLiteral("Всего пересчитано для 2012 года и месяца № 3 : 2 записи(ей)\r\n"
                             "Расчетных карточек проведено заново: 2"));

    // Nothing moved since: nothing is posted again.
    const RecalcResult again = recalcBonuses(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(again.status, RecalcResult::Status::Done);
    EXPECT_EQ(again.rows, 2);
    EXPECT_EQ(again.cardsWritten, 0);
}

// A worker whose output was removed keeps no piece-work figures: the bonus, the bonus for no sick
// leave and the norm hours go with the output, and the total with them.
TEST_F(Recalc, AWorkerWhoseOutputIsNowNilIsRecomputedToo) {
    const int a = article(QStringLiteral("Пальто"), "200", "1800");
    const int idn = person();
    save({idn, 2012, 3, 1, a}, {"3"});
    postCard(idn, "1000");
    ASSERT_EQ(cardColumn("sumprem", idn), rub("120"));
    ASSERT_EQ(cardColumn("normohours", idn), rub("1.5"));
    ASSERT_TRUE(piecework::deleteOutput(db.dm(), {idn, 2012, 3, 1, a}));

    const RecalcResult r = recalcBonuses(db.dm(), 2012, 3, 1, cardRules());
    ASSERT_EQ(r.status, RecalcResult::Status::Done) << r.error.toStdString();
    EXPECT_EQ(r.cardsWritten, 1);
    EXPECT_EQ(cardColumn("sdelno", idn), Money());
    EXPECT_EQ(cardColumn("sumprem", idn), Money());
    EXPECT_EQ(cardColumn("prem_bl", idn), Money());
    EXPECT_EQ(cardColumn("normohours", idn), Money());
    EXPECT_EQ(cardColumn("vsego_doh", idn), rub("1000"));
    expectStoredIsComputed(idn);
    EXPECT_TRUE(audit().clean()) << findings(audit());
}

// A card that cannot be computed (no contribution rates for the worker's birth date) refuses the
// whole month: no output row repriced, no card written.
TEST_F(Recalc, ACardThatCannotBePostedRefusesTheMonth) {
    const int a = article(QStringLiteral("Пальто"), "200");
    const int idn = person(), other = person("Петрова");
    save({idn, 2012, 3, 1, a}, {"3"});
    save({other, 2012, 3, 1, a}, {"2"});
    postCard(idn, "1000");
    postCard(other, "1000");
    exec(QStringLiteral("update personal set date_roj=? where idn=?"), {QDate(1850, 1, 1), other});
    exec(QStringLiteral("update spr_artikul set rasc=300 where idn=?"), {a});
    const Money total = cardColumn("vsego_doh", idn);

    const RecalcResult r = recalcPieceRates(db.dm(), 2012, 3, 1, cardRules());
    EXPECT_EQ(r.status, RecalcResult::Status::Refused);
    EXPECT_EQ(r.refusedIdn, other);
    EXPECT_EQ(r.refusal, CardRepost::NoRates);
    EXPECT_TRUE(recalcSummary(2012, 3, r).contains(QString::number(other)));
    EXPECT_EQ(rowPay(idn, a), rub("600"));
    EXPECT_EQ(cardPay(idn), rub("600"));
    EXPECT_EQ(cardColumn("vsego_doh", idn), total);
}

// The bonus for no sick leave: one lookup of the "б/л" group valid on the 10th, both bounds
// included, the newest version when two meet on that day. Before, the card compared the dates
// strictly and took the first group, the recalculation included the bounds and took the largest:
// a group starting or ending on the 10th gave the card 0 % and the recalculation 10 %.
TEST_F(Recalc, TheSickLeaveBonusPercentageIsOneLookupForTheCardAndTheRecalculation) {
    struct Group {
        int percent;
        QDate begin, end;
    };
    struct Case {
        const char* name;
        std::vector<Group> groups;
        int percent;
    };
    const QDate tenth(2012, 3, 10);
    const Case cases[] = {
        {"valid around the 10th", {{10, QDate(2012, 1, 1), QDate(2012, 12, 31)}}, 10},
        {"starting on the 10th", {{10, tenth, QDate(2012, 12, 31)}}, 10},
        {"ending on the 10th", {{10, QDate(2012, 1, 1), tenth}}, 10},
        {"one ending and the next starting on the 10th",
         {{15, QDate(2012, 1, 1), tenth}, {5, tenth, QDate(2012, 12, 31)}},
         5},
        {"the same, the newer stored first",
         {{5, tenth, QDate(2012, 12, 31)}, {15, QDate(2012, 1, 1), tenth}},
         5},
        {"starting on the 11th", {{10, QDate(2012, 3, 11), QDate(2012, 12, 31)}}, 0},
        {"ending on the 9th", {{10, QDate(2012, 1, 1), QDate(2012, 3, 9)}}, 0},
    };
    const int a = article(QStringLiteral("Пальто"), "200");
    const int idn = person();
    save({idn, 2012, 3, 1, a}, {"3"});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exec(QStringLiteral("delete from spr_type_artikul where id<>?"), {kBonus});
        int id = 100;
        for (const Group& g : c.groups)
            exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) "
                                "values(?, ?, ?, ?, ?)"),
                 {id++, QStringLiteral("премия за отс. б/л"), g.percent, g.begin, g.end});
        std::vector<BonusGroup> groups;
        for (const Group& g : c.groups)
            groups.push_back({int(groups.size()), kSickBonusGroupMark, g.percent, g.begin, g.end});
        EXPECT_EQ(sickLeaveBonusPercent(groups, 2012, 3), c.percent);

        exec(QStringLiteral("delete from zp_karta where idn=?"), {idn});
        postCard(idn);
        const OpenedCard opened = openSalaryCard(db.dm(), {idn, 2012, 3, 1});
        EXPECT_EQ(opened.sources.sickBonusPercent, c.percent);
        const Money expected = rub("600").percent(c.percent);
        EXPECT_EQ(cardColumn("prem_bl", idn), expected) << "the card's own posting";
        exec(QStringLiteral("update zp_karta set prem_bl=1 where idn=?"), {idn});
        ASSERT_EQ(recalcBonuses(db.dm(), 2012, 3, 1, cardRules()).status, RecalcResult::Status::Done);
        EXPECT_EQ(cardColumn("prem_bl", idn), expected) << "the recalculation";
    }
}
