// The warehouse's store on a created database: balances by day, receipts and issues in their
// units with the issue's limit read inside, the employer's list and balance sheet.
#include "stock_fixture.h"

using namespace warehouse;

TEST_F(StockDb, IssuingExactlyTheBalanceIsAllowedAndOneMoreIsRefused) {
    const int a = article(QStringLiteral("КПБ Веленика 125/45"));
    receive(a, QDate(2012, 3, 1), 10);
    receive(a, QDate(2012, 3, 2), 5);
    const MoveResult over = recordIssue(db.dm(), a, QDate(2012, 3, 5), 16);
    EXPECT_EQ(over.status, MoveStatus::OverBalance);
    EXPECT_EQ(over.limit, 15);
    EXPECT_EQ(movements(), 2);
    issue(a, QDate(2012, 3, 5), 15);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 3, 5)), 0);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 3, 4)), 15);
    const fb::Table row =
        db.dm().Temp.fetchAll(QStringLiteral("select prihod, rashod, data from sklad where rashod>0"));
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0][0].toDouble(), 0);
    EXPECT_EQ(row.rows[0][1].toDouble(), 15);
    EXPECT_EQ(row.rows[0][2].toDateTime(), QDate(2012, 3, 5).startOfDay());
}

TEST_F(StockDb, ABackDatedIssueThatWouldOverdrawALaterDayIsRefused) {
    const int a = article(QStringLiteral("Простыня"));
    receive(a, QDate(2012, 1, 10), 10);
    issue(a, QDate(2012, 2, 1), 8);
    receive(a, QDate(2012, 3, 1), 8);
    // 10 in stock on 15 January, 10 overall, but 1 February would end at -1.
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 1, 15)), 10);
    EXPECT_EQ(issueLimit(db.dm(), a, QDate(2012, 1, 15)), 2);
    EXPECT_EQ(recordIssue(db.dm(), a, QDate(2012, 1, 15), 3).status, MoveStatus::OverBalance);
    issue(a, QDate(2012, 1, 15), 2);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 2, 1)), 0);
    // Nothing issued before anything came in, whatever came later.
    EXPECT_EQ(recordIssue(db.dm(), a, QDate(2012, 1, 9), 1).status, MoveStatus::OverBalance);
}

TEST_F(StockDb, BalancesCountTheWholeOfTheirDayAndEveryArticleApart) {
    const int a = article(QStringLiteral("Наволочка"));
    const int b = article(QStringLiteral("Пододеяльник"));
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 3, 1)), 0); // no movements
    // A movement kept with a time of day still counts on its day.
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into sklad(idn, art, data, prihod, rashod) values(100, ?, ?, 4, 0)"),
               {a, QDateTime(QDate(2012, 3, 1), QTime(15, 30))});
    }));
    receive(b, QDate(2011, 12, 31), 3);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 3, 1)), 4);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 2, 29)), 0);
    EXPECT_EQ(balanceOn(db.dm(), b, QDate(2012, 3, 1)), 3);
    receive(a, QDate(2012, 3, 2), 1); // the next key after one written by someone else
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select max(idn) from sklad")).toInt(), 102);
}

TEST_F(StockDb, TheListAndTheBalanceSheetHoldThisEmployersArticlesOnly) {
    const int b = article(QStringLiteral("Юбка"));
    const int a = article(QStringLiteral("Блузка"));
    const int other = article(QStringLiteral("Амортизатор"), 2);
    receive(a, QDate(2012, 3, 1), 6);
    issue(a, QDate(2012, 3, 3), 2);
    receive(b, QDate(2012, 3, 4), 9);
    receive(other, QDate(2012, 3, 1), 100);

    const std::vector<StockArticle> list = employerArticles(db.dm(), 1);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].naim, QStringLiteral("Блузка"));
    EXPECT_EQ(list[1].naim, QStringLiteral("Юбка"));
    const std::vector<SheetLine> sheet = readBalanceSheet(db.dm(), 1, QDate(2012, 3, 3));
    ASSERT_EQ(sheet.size(), 2u);
    for (const SheetLine& l : sheet)
        EXPECT_EQ(l.balance, balanceOn(db.dm(), l.idn, QDate(2012, 3, 3))) << l.naim.toStdString();
    EXPECT_EQ(sheet[0].balance, 4);
    EXPECT_EQ(sheet[1].balance, 0);
    EXPECT_EQ(readBalanceSheet(db.dm(), 2, QDate(2012, 3, 3)).size(), 1u);

    ASSERT_TRUE(renameArticle(db.dm(), a, QStringLiteral("Блузка летняя")));
    EXPECT_EQ(readArticle(db.dm(), a)->naim, QStringLiteral("Блузка летняя"));
    EXPECT_EQ(readArticle(db.dm(), a)->employer, 1);
}

TEST_F(StockDb, TheStockCardStartsFromTheBalanceBeforeItsPeriod) {
    const int a = article(QStringLiteral("Полотенце"));
    receive(a, QDate(2011, 11, 1), 20);
    issue(a, QDate(2011, 12, 1), 5);
    receive(a, QDate(2012, 1, 1), 3);
    issue(a, QDate(2012, 2, 1), 4);
    receive(a, QDate(2012, 5, 1), 50); // after the card's day
    const StockCardData card = readStockCard(db.dm(), a, QDate(2012, 1, 1), QDate(2012, 3, 1));
    EXPECT_EQ(card.naim, QStringLiteral("Полотенце"));
    EXPECT_EQ(card.opening, 15);
    ASSERT_EQ(card.movements.size(), 2u);
    EXPECT_EQ(card.movements[0].in, 3);
    EXPECT_EQ(card.movements[1].out, 4);
    EXPECT_EQ(runningBalance(card.opening, card.movements).back().balance,
              balanceOn(db.dm(), a, QDate(2012, 3, 1)));
}

TEST_F(StockDb, AnIssueWaitsForAnotherWorkstationsMovementOfTheSameArticle) {
    const int a = article(QStringLiteral("Пододеяльник"));
    receive(a, QDate(2012, 3, 1), 10);
    TDM other;
    other.openMain(testDatabase(db.path()), testCredentials());
    db.dm().setLockTimeout(0);
    // The other workstation issues all 10 in a unit not yet committed: ours cannot read a balance
    // that this unit is about to change, so it fails instead of issuing the same pieces again.
    ASSERT_TRUE(other.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_art_sklad set idn=idn where idn=?"), {a});
        u.exec(QStringLiteral("insert into sklad(idn, art, data, prihod, rashod) values(1000, ?, ?, 0, 10)"),
               {a, QDate(2012, 3, 2)});
        EXPECT_EQ(recordIssue(db.dm(), a, QDate(2012, 3, 3), 5).status, MoveStatus::Failed);
    }));
    EXPECT_EQ(db.dialogs().messages.size(), 1);
    EXPECT_EQ(recordIssue(db.dm(), a, QDate(2012, 3, 3), 5).status, MoveStatus::OverBalance);
    EXPECT_EQ(balanceOn(db.dm(), a, QDate(2012, 3, 31)), 0);
}
