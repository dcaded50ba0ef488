// The arithmetic of piece-work: typed pieces, exact pay, whole pieces of the recalculation, the
// month's last day, the article list item.
#include "piecework/piece_rules.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace piecework;

TEST(PieceRules, TypedPiecesKeepThousandths) {
    const struct {
        const char* text;
        std::optional<MilliPieces> milli;
    } cases[] = {
        {"", 0},          {"12", 12000},    {"12,5", 12500}, {"12.125", 12125},
        {" 3. ", 3000},   {"0,001", 1},     {"1.0005", std::nullopt},
        {"-1", std::nullopt}, {"12a", std::nullopt}, {"1,2,3", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parsePieces(QString::fromUtf8(c.text)), c.milli) << c.text;
    EXPECT_EQ(piecesText(12500), QStringLiteral("12.5"));
    EXPECT_EQ(piecesText(12000), QStringLiteral("12"));
    EXPECT_EQ(piecesText(125), QStringLiteral("0.125"));
    EXPECT_EQ(milliPieces(storedPieces(12125)), 12125);
}

TEST(PieceRules, PayIsExactToKopecks) {
    const struct {
        const char* rate;
        MilliPieces pieces;
        const char* pay;
    } cases[] = {
        {"1.2345", 13000, "16.05"},    // 16.0485: the half kopeck goes up
        {"123.4567", 1000, "123.46"},  // a rate of 100 or more keeps its fourth decimal
        {"123.4567", 3000, "370.37"},  // 370.3701, not 370.37 of a rate cut to 123.457 (370.371)
        {"0.0050", 1000, "0.01"},      // exactly half a kopeck
        {"0.0049", 1000, "0.00"},
        {"2.5000", 12500, "31.25"},
        {"10.0000", 1, "0.01"},        // a thousandth of a piece at 10 roubles is one kopeck
        {"10.0000", 0, "0.00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pieceRatePay(Money::fromText(QString::fromUtf8(c.rate)), c.pieces), Money::fromText(QString::fromUtf8(c.pay)))
            << c.rate << " x " << c.pieces;
}

TEST(PieceRules, PayOfTheWidestTypedFiguresIsExactOrRefused) {
    // The widest rate a box takes and a month of the widest daily counts: the product needs more
    // than 64 bits, and was once computed with an overflow.
    const Money rate = Money::fromText(QStringLiteral("9999999999.99"));
    EXPECT_EQ(pieceRatePay(Money::fromText(QStringLiteral("100000")), 999'999'999'999),
              Money::fromText(QStringLiteral("99999999999900.00")));
    EXPECT_EQ(pieceRatePay(-Money::fromText(QStringLiteral("123.4567")), 3000), Money::fromText(QStringLiteral("-370.37")));
    EXPECT_THROW(pieceRatePay(rate, 31 * 999'999'999'999), std::overflow_error);
    EXPECT_THROW(pieceRatePay(-rate, 999'999'999'999), std::overflow_error);
}

TEST(PieceRules, WholePiecesRoundHalvesAwayFromZero) {
    EXPECT_EQ(wholePieces(12600), 13);
    EXPECT_EQ(wholePieces(12500), 13);
    EXPECT_EQ(wholePieces(12499), 12);
    EXPECT_EQ(wholePieces(-12500), -13);
    EXPECT_EQ(wholePieces(0), 0);
}

TEST(PieceRules, MonthEndsOnItsRealLastDay) {
    EXPECT_EQ(monthLastDay(2012, 2), QDate(2012, 2, 29));
    EXPECT_EQ(monthLastDay(2013, 2), QDate(2013, 2, 28));
    EXPECT_EQ(monthLastDay(2100, 2), QDate(2100, 2, 28));
    EXPECT_EQ(monthLastDay(2012, 4), QDate(2012, 4, 30));
    EXPECT_EQ(monthFirstDay(2012, 4), QDate(2012, 4, 1));
    EXPECT_TRUE(articlesByGroup(2009, 3));
    EXPECT_FALSE(articlesByGroup(2009, 2));
}

TEST(PieceRules, RateBrigadeAndArticleItem) {
    EXPECT_EQ(rateBrigade(3), 1);
    EXPECT_EQ(rateBrigade(5), 1);
    EXPECT_EQ(rateBrigade(6), 6);
    EXPECT_EQ(rateBrigade(7), 7);
    const QString item = articleItemText(42, QStringLiteral("Платье "), QStringLiteral("пошив"), Money::fromText(QStringLiteral("12.345")));
    EXPECT_EQ(item, QStringLiteral("42| Платье | пошив | 12.35р."));
    EXPECT_EQ(articleOfItem(item), 42);
    EXPECT_EQ(articleOfItem(QStringLiteral("нет")), std::nullopt);
    EXPECT_EQ(plannedPeriod(2012, 3), 201203);
}
