/*
 * Builds locale-independent date and number literals for SQL text. The month abbreviation comes
 * from a fixed table, not from the locale.
 */
#include "data/helpers/sql_literals.h"

#include <stdexcept>

namespace {

QString dayMonthYear(const QDate& date) {
    // A missing date must not become some date in the statement: the statement fails instead.
    if (!date.isValid())
        throw std::invalid_argument("no date for an SQL literal");
    static const char* const months[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                         "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // 5 March 2012 gives 05-MAR-2012; years below 1000 are zero-padded to four digits.
    return QStringLiteral("%1-%2-%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(months[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace

QString SqlDate(const QDate& date) {
    return u'"' + dayMonthYear(date) + u'"';
}

QString SqlDateTime(const QDateTime& dateTime) {
    // Seconds are dropped: 14:07:59 gives 14:07.
    return u'"' + dayMonthYear(dateTime.date()) + u' ' + dateTime.time().toString(QStringLiteral("hh:mm")) +
           u'"';
}

QString DecimalPoint(const QString& number) {
    if (number.isEmpty())
        return QStringLiteral("0.00");
    QString result = number;
    const qsizetype comma = result.indexOf(u',');
    // Only the first comma is replaced: "1,5" gives "1.5".
    if (comma >= 0)
        result[comma] = u'.';
    return result;
}
