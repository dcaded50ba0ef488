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

} // namespace piecework

namespace piecework {
// The short name of the employer of that number (its position in the employer list, from 1).
QString employerShortName(TDM& dm, int employer);
} // namespace piecework
