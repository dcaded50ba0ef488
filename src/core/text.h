#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <optional>

// The n-th piece (from 1) of `text` cut at `separator` (its first character). Empty when n <= 0,
// when the text or the separator is empty, or when there are fewer pieces.
QString FieldOf(const QString& text, const QString& separator, int n);

// How many times `c` occurs in `text`.
int CountChar(QChar c, const QString& text);

// Spreadsheet column letters of the 1-based column n: "A" … "Z", "AA" … "ZZ", "AAA" …;
// empty for n <= 0.
QString ColumnName(int n);

// The text in the DOS code page (CP866) that the statutory DBF files use. Empty gives empty. A
// character that has no place in CP866 shows "Не могу конвертировать строку!" and gives an
// empty result: a letter silently replaced would go into a filing unnoticed.
QByteArray ToOem(const QString& text);
// The same without the message: nothing when a character does not fit.
std::optional<QByteArray> toCp866(const QString& text);
