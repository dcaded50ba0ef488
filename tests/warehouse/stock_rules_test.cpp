// The warehouse's arithmetic: what a quantity prompt accepts, the most an issue may take (a
// back-dated issue may not leave any later day below zero), the stock card's running balance.
#include "warehouse/stock_rules.h"

#include <gtest/gtest.h>

using namespace warehouse;

namespace {

QDate d(int day, int month, int year = 2012) {
    return QDate(year, month, day);
}

} // namespace

TEST(StockRules, QuantitiesAreWholeNumbersAboveZero) {
    const struct {
        const char* typed;
        std::optional<int> pieces;
    } cases[] = {
        {"5", 5},
        {" 12 ", 12},
        {"+7", 7},
        {"0", std::nullopt},
        {"-3", std::nullopt},
        {"", std::nullopt},
        {"2,5", std::nullopt},
        {"2.5", std::nullopt},
        {"пять", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseQuantity(QString::fromUtf8(c.typed)), c.pieces) << c.typed;
}

TEST(StockRules, AnIssueTakesAtMostTheLeastBalanceFromItsDayOn) {
    // 10 in on 10.01, 8 out on 01.02, 8 in on 01.03: 10, 2 and 10 on those days.
    const std::vector<Movement> moves = {{d(10, 1), 10, 0}, {d(1, 2), 0, 8}, {d(1, 3), 8, 0}};
    const struct {
        QDate day;
        double limit;
    } cases[] = {
        {d(9, 1), 0},  // before anything came in
        {d(15, 1), 2}, // 10 on the day, but 1 February would fall below 2
        {d(1, 2), 2},  // the day's own issue counts
        {d(20, 2), 2}, // the balance on the day
        {d(1, 3), 10}, // everything after the last receipt
        {d(31, 12), 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(issueLimit(moves, c.day), c.limit) << c.day.toString().toStdString();
        EXPECT_LE(issueLimit(moves, c.day), balanceOn(moves, c.day));
        EXPECT_LE(issueLimit(moves, c.day), balanceOn(moves, d(31, 12, 2099)));
    }
    // Two movements of one later day: the day's balance counts once both are in.
    const std::vector<Movement> sameDay = {{d(1, 1), 5, 0}, {d(5, 1), 0, 5}, {d(5, 1), 5, 0}};
    EXPECT_EQ(issueLimit(sameDay, d(2, 1)), 5);
    EXPECT_EQ(issueLimit({}, d(2, 1)), 0);
}

TEST(StockRules, TheCardRunsFromTheOpeningBalanceToTheBalanceOfItsDay) {
    const std::vector<Movement> moves = {{d(3, 1), 7, 0}, {d(4, 1), 0, 2}, {d(4, 1), 0.25, 0}};
    const std::vector<CardLine> lines = runningBalance(5, moves);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].balance, 12);
    EXPECT_EQ(lines[1].balance, 10);
    EXPECT_EQ(lines[2].balance, 10.25);
    EXPECT_TRUE(runningBalance(5, {}).empty());
}

TEST(StockRules, TheCardPeriodStartsOnFirstJanuaryOfTheWorkingYear) {
    EXPECT_EQ(cardPeriodStart(2012, d(13, 5)), d(1, 1));
    EXPECT_EQ(cardPeriodStart(2011, d(13, 5)), d(1, 1, 2011));
    // A working year after the day: the day's own year, so the card still ends at its balance.
    EXPECT_EQ(cardPeriodStart(2013, d(13, 5)), d(1, 1));
}

TEST(StockRules, FileNamesFromArticleNamesStayInTheirFolder) {
    EXPECT_EQ(fileNamePart(QStringLiteral(" КПБ Веленика 125/45 ")), QStringLiteral("КПБ Веленика 125_45"));
    EXPECT_EQ(fileNamePart(QStringLiteral("..\\a\tb")), QStringLiteral(".._a_b"));
}
