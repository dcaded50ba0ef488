// The month's output against a created database: the employer keys every read, replacement and
// deletion; a save writes its row and its audit row together or nothing; F5's hours.
#include "piecework_fixture.h"


using namespace piecework;

namespace {

class OutputStore : public PieceworkDb {};

// Counts rows of a table matching all five key fields; the table name is formatted into the SQL
// because a name cannot be a bound parameter, while the key values are bound.
int rows(TDM& dm, const QString& table, const OutputKey& k) {
    return int(dm.Temp
                   .scalar(QStringLiteral("select count(*) from %1 where idn=? and god=? and mes=? and art=? and rab=?")
                               .arg(table),
                           {k.idn, k.year, k.month, k.article, k.employer})
                   .toInt());
}

} // namespace

TEST_F(OutputStore, EachEmployerSeesAndDeletesOnlyItsOwnRow) {
    const int art = article(QStringLiteral("Платье"), "2.5");
    // The keys differ only in the employer, the fourth field, which rows() binds to the rab
    // column.
    const OutputKey first{7, 2012, 3, 1, art}, second{7, 2012, 3, 2, art};
    // The fixture's save takes one text per day: "10" and "2" make 12 pieces, held as 12000
    // thousandths; the other card's 4 pieces at 2.5 pay 10.
    save(first, {"10", "2"});
    save(second, {"4"});

    ASSERT_TRUE(readOutput(db.dm(), first));
    ASSERT_TRUE(readOutput(db.dm(), second));
    EXPECT_EQ(readOutput(db.dm(), first)->total, 12000);
    EXPECT_EQ(readOutput(db.dm(), second)->total, 4000);
    EXPECT_EQ(readOutput(db.dm(), second)->pay, rub("10"));

    // Saving one employer's card again replaces its row only.
    save(first, {"1"});
    EXPECT_EQ(readOutput(db.dm(), second)->total, 4000);

    ASSERT_TRUE(deleteOutput(db.dm(), second));
    EXPECT_FALSE(readOutput(db.dm(), second));
    ASSERT_TRUE(readOutput(db.dm(), first));
    EXPECT_EQ(readOutput(db.dm(), first)->total, 1000);
}

TEST_F(OutputStore, SavingTwiceKeepsOneRowAndTwoAuditRows) {
    const int art = article(QStringLiteral("Платье"), "1.2345");
    const OutputKey k{7, 2012, 3, 1, art};
    // The second save types days of 10, 2.5, empty and 0.125, which total 12.625 pieces, 12625
    // thousandths.
    save(k, {"1", "0,5"});
    const OutputCard second = save(k, {"10", "2,5", "", "0,125"});
    // The card row is replaced on each save while each save appends its own audit row, hence one
    // and two.
    EXPECT_EQ(rows(db.dm(), QStringLiteral("sdelno"), k), 1);
    EXPECT_EQ(rows(db.dm(), QStringLiteral("sdelno_log"), k), 2);

    // Reopened: the days, the total and the pay as saved.
    const std::optional<OutputCard> back = readOutput(db.dm(), k);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->days, second.days);
    EXPECT_EQ(back->total, 12625);
    EXPECT_EQ(back->pay, rub("15.59")); // 12.625 × 1.2345 = 15.5855…
    EXPECT_EQ(back->pay, second.pay);
    // The audit row holds the days of the last save.
    EXPECT_DOUBLE_EQ(scalar(QStringLiteral("select max(v4) from sdelno_log where art=?"), {art}).toDouble(), 0.125);
}

TEST_F(OutputStore, AFailedSaveWritesNeitherRowNorAuditRow) {
    const int art = article(QStringLiteral("Платье"), "2");
    const OutputKey k{7, 2012, 3, 1, art};
    save(k, {"5"});
    // A trigger that refuses the audit row: the replaced row must come back as it was.
    exec(QStringLiteral("create exception E_TEST 'refused'"));
    // The trigger raises E_TEST on every insert into sdelno_log, so the save fails at its audit
    // row.
    exec(QStringLiteral("create trigger T_TEST for sdelno_log before insert as begin exception E_TEST; end"));
    DayPieces d{};
    // Day 1 of 9 pieces, 9000 thousandths, priced at rate 2 by pricedCard.
    d[0] = 9000;
    EXPECT_EQ(saveOutput(db.dm(), k, pricedCard(d, rub("2")), QStringLiteral("ws1"), QDateTime::currentDateTime()),
              MonthWrite::Failed);
    // The total of 5000 and a single audit row show the whole save was undone, not only the audit
    // insert.
    EXPECT_EQ(readOutput(db.dm(), k)->total, 5000);
    EXPECT_EQ(rows(db.dm(), QStringLiteral("sdelno_log"), k), 1);
    EXPECT_FALSE(db.dialogs().messages.isEmpty()); // the rollback was said
}

TEST_F(OutputStore, AClosedMonthKeepsItsOutput) {
    const int art = article(QStringLiteral("Платье"), "2");
    const OutputKey k{7, 2012, 3, 1, art};
    save(k, {"5"});
    // An obj_revoke row with is_revoke 1 for 'sdelno', March 2012 and employer 1 closes that
    // month's output for that employer.
    exec(QStringLiteral("insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('sdelno', 2012, 3, 1, 1)"));
    DayPieces d{};
    d[0] = 1000;
    EXPECT_EQ(saveOutput(db.dm(), k, pricedCard(d, rub("2")), QStringLiteral("ws1"), QDateTime::currentDateTime()),
              MonthWrite::MonthClosed);
    // Deletion is refused too, and the stored total and audit rows stay as before.
    EXPECT_FALSE(deleteOutput(db.dm(), k));
    EXPECT_EQ(readOutput(db.dm(), k)->total, 5000);
    EXPECT_EQ(rows(db.dm(), QStringLiteral("sdelno_log"), k), 1);
}

TEST_F(OutputStore, CardHoursAreBoundCheckedAndNeedACard) {
    // Without a zp_karta row there are no hours to read and none can be written.
    EXPECT_EQ(readCardHours(db.dm(), 7, 2012, 3, 1), std::nullopt);
    EXPECT_EQ(saveCardHours(db.dm(), 7, 2012, 3, 1, rub("160")), HoursWrite::NoCard);
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, hours) values(7, 2012, 3, 1, 10)"));
    // Cards for employers 1 and 2 of the same person and month, to show a write touches only its
    // own employer's card.
    exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, hours) values(7, 2012, 3, 2, 20)"));
    EXPECT_EQ(saveCardHours(db.dm(), 7, 2012, 3, 1, rub("151.5")), HoursWrite::Written);
    EXPECT_EQ(readCardHours(db.dm(), 7, 2012, 3, 1), rub("151.5"));
    EXPECT_EQ(readCardHours(db.dm(), 7, 2012, 3, 2), rub("20")); // the other employer's card stays
    // Closing zp_karta for employer 1 blocks the next write, and the value read afterwards is
    // unchanged.
    exec(QStringLiteral("insert into obj_revoke(tabl, god, mes, is_revoke, rab) values('zp_karta', 2012, 3, 1, 1)"));
    EXPECT_EQ(saveCardHours(db.dm(), 7, 2012, 3, 1, rub("1")), HoursWrite::MonthClosed);
    EXPECT_EQ(readCardHours(db.dm(), 7, 2012, 3, 1), rub("151.5"));
}

TEST_F(OutputStore, DismissalBlocksEntryForThatEmployerAndYear) {
    // The uvoleny row covers person 7, employer 1 and year 2012; each check varies one of year or
    // employer and must come back false.
    exec(QStringLiteral("insert into uvoleny(idn, rab, god) values(7, 1, 2012)"));
    EXPECT_TRUE(isDismissed(db.dm(), 7, 2012, 1));
    EXPECT_FALSE(isDismissed(db.dm(), 7, 2012, 2));
    EXPECT_FALSE(isDismissed(db.dm(), 7, 2013, 1));
}

TEST_F(OutputStore, TheAuditRowsAreReadByEmployerMonthAndArticle) {
    const int a = article(QStringLiteral("Платье"), "2");
    const int b = article(QStringLiteral("Юбка"), "2");
    // Four saves: two for article a in March, one for b in April, all employer 1, and one for a in
    // March under employer 2.
    save({7, 2012, 3, 1, a}, {"1"});
    save({7, 2012, 3, 1, a}, {"2"});
    save({7, 2012, 4, 1, b}, {"3"});
    save({7, 2012, 3, 2, a}, {"9"}); // another employer's
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 3, a, 1).size(), 2u);
    // back() is the second save of 2 pieces, so the log comes oldest first.
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 3, a, 1).back().days[0], 2000); // oldest first
    // Month 0 and article 0 widen the read to the whole year and every article: the three rows of
    // employer 1.
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 0, 0, 1).size(), 3u);            // the whole year, every article
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 0, b, 1).size(), 1u);
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 3, 0, 2).size(), 1u);
    // The audit row keeps the workstation name given to the save, "ws1".
    EXPECT_EQ(readOutputLog(db.dm(), 7, 2012, 3, 0, 2)[0].computer, QStringLiteral("ws1"));
    // Employer 1 logged two distinct articles in 2012, a and b, whatever the number of rows.
    EXPECT_EQ(loggedArticles(db.dm(), 7, 2012, 1).size(), 2u);
}
