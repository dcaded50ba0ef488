#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The arithmetic of piece-work, over plain values: pieces, pay, the dates an article is offered
// on, the rate brigade. No SQL, no widgets.
namespace piecework {

// Pieces are typed and kept to thousandths: a count of thousandths of a piece, so that sums and
// products are exact.
using MilliPieces = qint64;

constexpr int kDays = 31;
using DayPieces = std::array<MilliPieces, kDays>;

// A stored count (the day columns are double precision) to thousandths, halves away from zero.
MilliPieces milliPieces(double stored);
// The stored form of a count.
double storedPieces(MilliPieces pieces);
// A typed count: "12", "12,5", "12.125"; empty is 0. More than three decimals, a sign or
// anything else than a number is refused (nullopt).
std::optional<MilliPieces> parsePieces(const QString& text);
// "12.5", "12", "0.125": the shortest exact text with a point.
QString piecesText(MilliPieces pieces);

MilliPieces totalPieces(const DayPieces& days);

// The pay of a count at a rate: exact product, to kopecks with halves away from zero. The rate
// keeps its four decimals whatever its size. Throws std::overflow_error for a pay no amount holds.
Money pieceRatePay(Money rate, MilliPieces pieces);
// The whole pieces the recalculation prices: halves away from zero (12.5 → 13, 12.4 → 12).
qint64 wholePieces(MilliPieces pieces);

// The working month as the article lists see it: the 1st and the real last day (29 February in a
// leap year), so that an article starting on the last day is offered in that month.
QDate monthFirstDay(int year, int month);
QDate monthLastDay(int year, int month);

// Up to February 2009 the production card finds articles by rate brigade, later by article group.
bool articlesByGroup(int year, int month);
// The rate brigade of an employee's brigade: the brigades below 6 share the rates of brigade 1.
int rateBrigade(int brigade);

// The item of the production card's article list: "IDN| name | operation | 12.35р.", and back.
QString articleItemText(int idn, const QString& name, const QString& operation, Money rate);
std::optional<int> articleOfItem(const QString& item);

// The period a planned change records (DATA1): the year followed by the two-digit month.
int plannedPeriod(int year, int month);

// A bonus group (SPR_TYPE_ARTIKUL): its name, percentage and the days it is valid.
struct BonusGroup {
    int id = 0;
    QString name;
    int percent = 0;
    QDate begin, end;
};

// The mark in the name of the group that pays the bonus for a month without sick leave.
inline const QString kSickBonusGroupMark = QStringLiteral("б/л");

// The day a month's bonus groups are taken as valid on: the 10th.
QDate bonusDay(int year, int month);

// The percentage of the bonus for a month without sick leave: of the "б/л" groups valid on the
// 10th of the month, both bounds included, the one that began last (when one version ends and the
// next begins on the 10th, the new one counts; equal starts: the larger id); 0 without one. The
// salary card and the piece-work recalculations both take it from here.
int sickLeaveBonusPercent(const std::vector<BonusGroup>& groups, int year, int month);

} // namespace piecework
