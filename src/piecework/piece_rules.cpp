/*
 * Converts and formats piece counts kept as integer thousandths, prices them at a rate exactly,
 * and answers the calendar and list-item questions of the production card. Each function works on
 * plain values and keeps no state, so they may be called in any order.
 */
#include "piecework/piece_rules.h"

#include <QRegularExpression>

#include <cmath>
#include <limits>
#include <numeric>
#include <stdexcept>

namespace piecework {

MilliPieces milliPieces(double stored) { return std::llround(stored * 1000.0); }

double storedPieces(MilliPieces pieces) { return double(pieces) / 1000.0; }

std::optional<MilliPieces> parsePieces(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return MilliPieces(0);
    // Allows up to nine whole digits and up to three decimals after a point or a comma; a sign,
    // inner blanks or a fourth decimal fail the match.
    static const QRegularExpression number(QStringLiteral("^(\\d{1,9})(?:[.,](\\d{0,3}))?$"));
    const QRegularExpressionMatch m = number.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    // Padding and then cutting to three digits turns the decimals into thousandths: "12,5" gives
    // "500" and 12500, and "12." gives "000" and 12000.
    const QString decimals = (m.captured(2) + QStringLiteral("000")).left(3);
    return m.captured(1).toLongLong() * 1000 + decimals.toLongLong();
}

QString piecesText(MilliPieces pieces) {
    const bool negative = pieces < 0;
    const MilliPieces a = negative ? -pieces : pieces;
    QString text = QString::number(a / 1000);
    // Trailing zeros of the thousandths are dropped: 12500 gives "12.5", 12000 gives "12", and
    // -125 gives "-0.125".
    if (const MilliPieces rest = a % 1000) {
        QString decimals = QStringLiteral("%1").arg(rest, 3, 10, QLatin1Char('0'));
        while (decimals.endsWith(u'0'))
            decimals.chop(1);
        text += u'.' + decimals;
    }
    return negative ? u'-' + text : text;
}

MilliPieces totalPieces(const DayPieces& days) { return std::accumulate(days.begin(), days.end(), MilliPieces(0)); }

Money pieceRatePay(Money rate, MilliPieces pieces) {
    // Units of 0.0001 rouble times thousandths: 1e-7 rouble; a kopeck is 1e5 of them. The product
    // of the widest rate and count a clerk can type needs more than 64 bits.
    __extension__ using Wide = __int128;
    // Example: a rate of 12.35 is 123500 units and 2.5 pieces is 2500. The product, 308750000,
    // plus 50000 and divided by 100000, is 3088 kopecks, which is 30.88.
    const Wide product = Wide(rate.units()) * pieces;
    const Wide magnitude = product < 0 ? -product : product;
    const Wide kopecks = (magnitude + 50000) / 100000;
    // This check keeps kopecks × 100 within qint64 before the narrowing cast.
    if (kopecks > std::numeric_limits<qint64>::max() / 100)
        throw std::overflow_error("the pay of a piece-work count is beyond what an amount holds");
    const qint64 units = qint64(kopecks) * 100;
    return Money::fromUnits(product < 0 ? -units : units);
}

qint64 wholePieces(MilliPieces pieces) {
    const qint64 magnitude = pieces < 0 ? -pieces : pieces;
    // The magnitude is rounded and the sign put back afterwards, so -12.5 becomes -13 just as 12.5
    // becomes 13.
    const qint64 whole = (magnitude + 500) / 1000;
    return pieces < 0 ? -whole : whole;
}

QDate monthFirstDay(int year, int month) { return QDate(year, month, 1); }

QDate monthLastDay(int year, int month) {
    const QDate first(year, month, 1);
    return QDate(year, month, first.daysInMonth());
}

// Periods are compared as yyyymm, so March 2009 is 200903 and is the first month that goes by
// group.
bool articlesByGroup(int year, int month) { return year * 100 + month > 200902; }

int rateBrigade(int brigade) { return brigade < 6 ? 1 : brigade; }

QString articleItemText(int idn, const QString& name, const QString& operation, Money rate) {
    return QStringLiteral("%1| %2 | %3 | %4р.").arg(idn).arg(name.trimmed(), operation.trimmed(), rate.toString(2));
}

std::optional<int> articleOfItem(const QString& item) {
    // Only the first "| " counts, so a name that contains one does not change the number. An item
    // that starts with it, or has none, gives nullopt.
    const qsizetype bar = item.indexOf(QStringLiteral("| "));
    if (bar <= 0)
        return std::nullopt;
    bool ok = false;
    const int idn = item.left(bar).trimmed().toInt(&ok);
    return ok ? std::optional<int>(idn) : std::nullopt;
}

int plannedPeriod(int year, int month) { return year * 100 + month; }

QDate bonusDay(int year, int month) { return QDate(year, month, 10); }

int sickLeaveBonusPercent(const std::vector<BonusGroup>& groups, int year, int month) {
    const QDate day = bonusDay(year, month);
    const BonusGroup* chosen = nullptr;
    for (const BonusGroup& g : groups) {
        // Groups without the mark or with an invalid bound are skipped. Every group is skipped
        // when the month makes the 10th an invalid date.
        if (!g.name.contains(kSickBonusGroupMark) || !day.isValid() || !g.begin.isValid() || !g.end.isValid())
            continue;
        if (g.begin > day || g.end < day)
            continue;
        // Among the valid groups, the latest begin wins and the larger id breaks ties, whatever
        // the order of the list.
        if (!chosen || g.begin > chosen->begin || (g.begin == chosen->begin && g.id > chosen->id))
            chosen = &g;
    }
    return chosen ? chosen->percent : 0;
}

} // namespace piecework
