#pragma once

#include "core/money.h"
#include "piecework/piece_rules.h"

#include <QMap>
#include <QString>

#include <vector>

class TDM;

// What the piece-work reports read, all of one employer's month.
namespace piecework {

struct CardLine {
    QString article; // "name operation(20%)"
    Money rate;
    DayPieces days{};
    MilliPieces total = 0;
    Money pay;
    Money normSeconds; // pieces × the article's norm
};

struct PayCardData {
    QString fio;
    QString brigade;
    std::vector<CardLine> lines;
    std::vector<std::pair<QString, Money>> bonusGroups; // group name and its bonus
    QMap<QString, Money> card;                           // ZP_KARTA columns (upper case) of the month
    bool hasCard = false;
    Money normSeconds;
};
PayCardData readPayCard(TDM& dm, int idn, int year, int month, int employer);

struct ArticleLine {
    QString article; // "name operation"
    Money norm, rate;
    MilliPieces pieces = 0;
    Money pay;
};
std::vector<ArticleLine> readArticleReport(TDM& dm, int year, int month, int employer);

// The short name of the employer of that number (its position in the employer list, from 1).
QString employerShortName(TDM& dm, int employer);

// The employee-by-article grid: the article names worked on by the brigade's members in the
// month (this employer's output), and every employee of the employer with output, with the
// pieces of each name in all and of operations 3, 4 and 5 or 8.
struct GridCells {
    MilliPieces all = 0, op3 = 0, op4 = 0, op58 = 0;
};
struct GridRow {
    int idn = 0;
    QString fio;
    std::vector<GridCells> cells; // one per article name, in the order of GridData::articles
};
struct GridData {
    QStringList articles;
    std::vector<GridRow> rows;
};
GridData readGridReport(TDM& dm, int year, int month, int employer, int brigade);

} // namespace piecework
