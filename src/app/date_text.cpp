/*
 * Converts between a date box's text and a TypedDate. The dotted form with one- or two-digit day
 * and month is tried first, then exactly eight bare digits. QDate then rejects days that do not
 * exist. dateBoxText and notADateMessage produce the box's text and the clerk's message.
 */
#include "app/date_text.h"

#include <QRegularExpression>

namespace {

const QRegularExpression kWithDots(QStringLiteral(R"(^(\d{1,2})\.(\d{1,2})\.(\d{4})$)"));
const QRegularExpression kDigitsOnly(QStringLiteral(R"(^(\d{2})(\d{2})(\d{4})$)"));

} // namespace

// Trimmed first, so "  05031988 " reads as 5 March 1988. Blank text alone gives Kind::Empty.
TypedDate readTypedDate(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QRegularExpressionMatch match = kWithDots.match(t);
    if (!match.hasMatch())
        match = kDigitsOnly.match(t);
    if (!match.hasMatch())
        return {TypedDate::Kind::NotADate, {}};
    // QDate refuses a day its month does not have, leap years included.
    const QDate date(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
    if (!date.isValid())
        return {TypedDate::Kind::NotADate, {}};
    return {TypedDate::Kind::Date, date};
}

QString dateBoxText(const QDate& date) {
    return date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString notADateMessage(const QString& typed) {
    return QStringLiteral("Такой даты нет: \"") + typed.trimmed() +
           QStringLiteral("\".\r\nВведите дату в виде дд.мм.гггг, например 05.03.1988 или 05031988.");
}
