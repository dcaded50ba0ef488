#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Literals for dialect-1 SQL text, where dates are strings the server converts.

// "05-MAR-2012" with the double quotes: two-digit day, English month abbreviation in capitals,
// four-digit year. Independent of the locale.
QString SqlDate(const QDate& date);
// As SqlDate with " hh:mm" (24-hour) inside the quotes: "05-MAR-2012 14:07".
QString SqlDateTime(const QDateTime& dateTime);

// A number typed or formatted with a decimal comma, as SQL text wants it: the first "," becomes
// "."; an empty text is "0.00".
QString DecimalPoint(const QString& number);
