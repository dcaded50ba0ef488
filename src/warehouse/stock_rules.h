#pragma once

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

// The arithmetic of the finished-goods warehouse, over plain values: quantities typed by the
// clerk, balances, the most an issue may take, the stock card's running balance.
namespace warehouse {

// One movement of an article: a receipt (`in`) or an issue (`out`) of pieces on a day.
struct Movement {
    QDate date;
    double in = 0;
    double out = 0;
};

// What the receipt and issue prompts accept: a whole number of pieces above 0 (blanks around it
// allowed). Zero, a negative number or text that is no whole number gives nothing.
std::optional<int> parseQuantity(const QString& text);

// The balance on `day`: everything received minus everything issued up to and including that day.
double balanceOn(const std::vector<Movement>& movements, const QDate& day);

// The most an issue dated `day` may take: the smallest balance on that day and on every later day
// a movement has, so that a back-dated issue never leaves any later day below zero. It is never
// above the balance on the day nor the overall balance.
double issueLimit(const std::vector<Movement>& movements, const QDate& day);

// The first day of the stock card's period: 1 January of the working year, or of the chosen day's
// year when the working year starts after the day (the card then still ends at the day's balance).
QDate cardPeriodStart(int workingYear, const QDate& day);

// One row of the stock card: the movement and the balance after it.
struct CardLine {
    Movement movement;
    double balance = 0;
};

// The stock card's rows: from the opening balance, each movement's balance after it, kept to four
// decimals. The card's total is the last row's balance, or the opening one without movements.
std::vector<CardLine> runningBalance(double opening, const std::vector<Movement>& movements);

// A file name built from an article's name: path separators and control characters become "_".
QString fileNamePart(const QString& name);

} // namespace warehouse
