/*
 * Turns one value into the exact bytes of a dBase field. formatValue sends an empty value to
 * blanks. Otherwise it dispatches on the field's type to a formatter that checks the value's kind,
 * renders it, checks the width and pads it. Every refusal goes through refuse, which adds the
 * field's description and the value as shown. Only texts may be cut, and only when the caller
 * allows it, in which case a warning is appended.
 */
#include "exports/dbf/field_format.h"

#include "exports/export_error.h"

#include <algorithm>
#include <cmath>

namespace dbf {

namespace {

// Merges several lambdas into one visitor for std::visit, each handling one alternative of the
// variant.
template <class... Ts> struct Overloaded : Ts... { using Ts::operator()...; };

// The value as the clerk would recognise it in a message.
QString shown(const Value& value) {
    // Money is shown to its four decimals and a double to 17 significant digits, so the message
    // shows the value as held, not as rounded for the field.
    return std::visit(Overloaded{[](std::monostate) { return QString(); },
                                 [](const QString& text) { return text; },
                                 [](qint64 n) { return QString::number(n); },
                                 [](double d) { return QString::number(d, 'g', 17); },
                                 [](Money m) { return m.toString(4); },
                                 [](const QDate& d) { return d.toString(QStringLiteral("dd.MM.yyyy")); },
                                 [](bool yes) { return yes ? QStringLiteral("да") : QStringLiteral("нет"); }},
                      value.variant());
}

[[noreturn]] void refuse(const QString& message, const Field& field, const Value& value) {
    throw ExportError(message, QStringLiteral("field %1 (%2 %3.%4), value \"%5\"")
                                   .arg(field.name, QChar(char(field.type)))
                                   .arg(field.width)
                                   .arg(field.decimals)
                                   .arg(shown(value)));
}

[[noreturn]] void refuseKind(const Field& field, const Value& value) {
    refuse(
        QStringLiteral("Поле %1 не принимает значение «%2»: другой тип данных").arg(field.name, shown(value)),
        field, value);
}

QByteArray blanks(int width) {
    return QByteArray(width, ' ');
}

// A zero that rounding left negative ("-0.00") is written as zero.
QString withoutNegativeZero(QString digits) {
    // A text counts as zero when it holds no digit from 1 to 9. For example, −0.001 with two
    // decimals gives "-0.00", which becomes "0.00".
    const bool zero =
        std::none_of(digits.cbegin(), digits.cend(), [](QChar c) { return c >= u'1' && c <= u'9'; });
    if (zero && digits.startsWith(u'-'))
        digits.remove(0, 1);
    return digits;
}

QString numberText(const Field& field, const Value& value) {
    const int decimals = field.decimals;
    const QString zeros(decimals, u'0');
    // An integer gets a point and as many zeros as the field's decimals: 42 in an N 8.2 field
    // becomes "42.00". Money rounds through its own toString up to four places, with zeros added
    // beyond that. Any other kind is refused.
    return std::visit(
        Overloaded{[&](qint64 n) { return QString::number(n) + (decimals > 0 ? u'.' + zeros : QString()); },
                   [&](Money m) {
                       // Money keeps four decimals; wider fields get zeros after them.
                       return decimals <= 4 ? m.toString(decimals)
                                            : m.toString(4) + QString(decimals - 4, u'0');
                   },
                   [&](double d) {
                       // Infinity and NaN have no decimal form, so they are refused like a value
                       // of the wrong kind.
                       if (!std::isfinite(d))
                           refuseKind(field, value);
                       return withoutNegativeZero(QString::number(d, 'f', decimals));
                   },
                   [&](const auto&) -> QString { refuseKind(field, value); }},
        value.variant());
}

QByteArray formatNumber(const Field& field, const Value& value) {
    const QString text = numberText(field, value);
    // The width check covers the whole text, sign and point included: −1234.56 needs 8 bytes, so
    // an N 7.2 field refuses it.
    if (text.size() > field.width)
        refuse(QStringLiteral("Число %1 не помещается в поле %2 (ширина %3, знаков после точки %4)")
                   .arg(text, field.name)
                   .arg(field.width)
                   .arg(field.decimals),
               field, value);
    // Right-aligned with blanks. Digits, sign and point are all Latin-1, so toLatin1 loses
    // nothing.
    return text.rightJustified(field.width, u' ').toLatin1();
}

QByteArray formatText(const Field& field, const Value& value, CodePage codePage, LongTexts longTexts,
                      QStringList& warnings) {
    const auto* given = std::get_if<QString>(&value.variant());
    if (!given)
        refuseKind(field, value);
    // Trailing blanks are the field's own padding: they carry nothing and never count as too long.
    QString text = *given;
    // Only trailing blanks go; leading blanks and blanks inside the text stay as typed.
    while (text.endsWith(u' '))
        text.chop(1);
    // Any control character, tab and line feed among them, is refused rather than dropped or
    // replaced.
    for (QChar c : text)
        if (c.unicode() < 0x20)
            refuse(
                QStringLiteral("В значении «%1» поля %2 есть управляющий символ (перевод строки, табуляция)")
                    .arg(text, field.name),
                field, value);
    std::optional<QByteArray> bytes = encode(text, codePage);
    if (!bytes)
        refuse(QStringLiteral("В значении «%1» поля %2 есть символ, которого нет в кодовой странице %3")
                   .arg(text, field.name, nameOf(codePage)),
               field, value);
    // Length is judged in encoded bytes, which for these single-byte code pages equals characters.
    if (bytes->size() > field.width) {
        if (longTexts == LongTexts::Refuse)
            refuse(QStringLiteral("Значение «%1» не помещается в поле %2 (ширина %3)")
                       .arg(text, field.name, QString::number(field.width)),
                   field, value);
        // One arg() call: a "%1" inside the clerk's text must stay as typed.
        warnings.append(QStringLiteral("Значение «%1» поля %2 обрезано до %3 символов: «%4»")
                            .arg(text, field.name, QString::number(field.width), text.left(field.width)));
        // The cut keeps the first `width` bytes, which match text.left(width) in the warning since
        // each character is one byte.
        bytes->truncate(field.width);
    }
    // A shorter value is padded with blanks on the right to the exact width.
    return bytes->leftJustified(field.width, ' ');
}

QByteArray formatDate(const Field& field, const Value& value) {
    const auto* date = std::get_if<QDate>(&value.variant());
    if (!date)
        refuseKind(field, value);
    // A null date is an empty date: the field is left blank rather than refused.
    if (date->isNull())
        return blanks(field.width);
    // Only years 1 to 9999 fit the four digits of YYYYMMDD. A date that is not null but invalid is
    // refused too.
    if (!date->isValid() || date->year() < 1 || date->year() > 9999)
        refuse(QStringLiteral("Дата %1 не записывается в поле %2").arg(shown(value), field.name), field,
               value);
    // Zero-padded parts: 5 March 2009 becomes 20090305.
    return QStringLiteral("%1%2%3")
        .arg(date->year(), 4, 10, QChar(u'0'))
        .arg(date->month(), 2, 10, QChar(u'0'))
        .arg(date->day(), 2, 10, QChar(u'0'))
        .toLatin1();
}

QByteArray formatLogical(const Field& field, const Value& value) {
    const auto* yes = std::get_if<bool>(&value.variant());
    if (!yes)
        refuseKind(field, value);
    return QByteArray(1, *yes ? 'T' : 'F');
}

} // namespace

QByteArray formatValue(const Field& field, const Value& value, CodePage codePage, LongTexts longTexts,
                       QStringList& warnings) {
    // An empty value gives blanks of the field's width before the type is looked at, so even a
    // Logical field may be blank.
    if (std::holds_alternative<std::monostate>(value.variant()))
        return blanks(field.width);
    switch (field.type) {
    case FieldType::Character:
        return formatText(field, value, codePage, longTexts, warnings);
    case FieldType::Numeric:
        return formatNumber(field, value);
    case FieldType::Date:
        return formatDate(field, value);
    case FieldType::Logical:
        return formatLogical(field, value);
    }
    // Reached only for a type value outside the four enumerators, since every case above returns
    // or throws.
    refuseKind(field, value);
}

} // namespace dbf
