/*
 * Text helpers for delimited fields, spreadsheet column letters and code page 866 output. ToOem
 * tells a failed conversion through the installed dialogs.
 */
#include "core/text.h"

#include "core/dialogs.h"

#include <QStringEncoder>
#include <QStringList>

QString FieldOf(const QString& text, const QString& separator, int n) {
    if (n <= 0 || text.isEmpty() || separator.isEmpty())
        return {};
    // Only the first character of separator splits: FieldOf("a;b;c", ";", 2) gives "b", and an n
    // past the last field gives empty.
    const QStringList pieces = text.split(separator.at(0));
    return n <= pieces.size() ? pieces.at(n - 1) : QString();
}

int CountChar(QChar c, const QString& text) {
    return int(text.count(c));
}

QString ColumnName(int n) {
    QString name;
    // Bijective base 26. For n = 28, (27 % 26) gives 'B', then n = 1 gives 'A', so the result is
    // "AB". Zero or a negative n gives empty.
    for (; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

std::optional<QByteArray> toCp866(const QString& text) {
    QStringEncoder encoder("IBM866", QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

QByteArray ToOem(const QString& text) {
    if (text.isEmpty())
        return {};
    if (auto bytes = toCp866(text))
        return *bytes;
    Dialogs::current().message(QStringLiteral("Не могу конвертировать строку!"));
    return {};
}
