/*
 * Validates a table's column list before any table is written, and finds columns by name.
 * checkFields walks the fields in order and throws ExportError at the first problem. It checks
 * name length, then name form, then case-insensitive repetition, then checkWidth's rules for the
 * type. refuse puts the field's name, type letter, width and decimals into the technical detail.
 */
#include "exports/dbf/field.h"

#include "exports/export_error.h"

#include <QRegularExpression>
#include <QSet>

namespace dbf {

namespace {

constexpr int kMaxNameLength = 10;
constexpr int kMaxTextWidth = 254;
constexpr int kMaxNumberWidth = 20;

[[noreturn]] void refuse(const Field& field, const QString& why) {
    throw ExportError(QStringLiteral("Неверное описание поля %1 таблицы DBF: %2").arg(field.name, why),
                      QStringLiteral("field %1 type %2 width %3 decimals %4")
                          .arg(field.name, QChar(char(field.type)))
                          .arg(field.width)
                          .arg(field.decimals));
}

void checkWidth(const Field& field) {
    switch (field.type) {
    case FieldType::Character:
        if (field.width < 1 || field.width > kMaxTextWidth || field.decimals != 0)
            refuse(field, QStringLiteral("ширина текста от 1 до %1").arg(kMaxTextWidth));
        return;
    case FieldType::Numeric:
        if (field.width < 1 || field.width > kMaxNumberWidth)
            refuse(field, QStringLiteral("ширина числа от 1 до %1").arg(kMaxNumberWidth));
        // A point and at least one digit before it come with the decimals.
        if (field.decimals < 0 || (field.decimals > 0 && field.decimals > field.width - 2))
            refuse(field, QStringLiteral("знаков после точки больше, чем позволяет ширина"));
        return;
    case FieldType::Date:
        if (field.width != 8 || field.decimals != 0)
            refuse(field, QStringLiteral("ширина даты 8"));
        return;
    case FieldType::Logical:
        if (field.width != 1 || field.decimals != 0)
            refuse(field, QStringLiteral("ширина логического поля 1"));
        return;
    }
    // Reached only when the type holds none of the four letters, since every case above returns or
    // throws.
    refuse(field, QStringLiteral("неизвестный тип"));
}

} // namespace

void checkFields(const QList<Field>& fields) {
    if (fields.isEmpty())
        throw ExportError(QStringLiteral("Таблица DBF без полей"), QStringLiteral("empty field list"));
    // The name must start with a Latin letter or underscore; digits may follow but not lead. The
    // pattern is built once, as a static.
    static const QRegularExpression nameForm(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*")));
    QSet<QString> seen;
    for (const Field& field : fields) {
        if (field.name.size() > kMaxNameLength)
            refuse(field, QStringLiteral("имя длиннее %1 символов").arg(kMaxNameLength));
        if (!nameForm.match(field.name).hasMatch())
            refuse(field, QStringLiteral("имя из латинских букв, цифр и «_»"));
        // Names are compared upper-cased, so NAME and name count as the same field.
        if (seen.contains(field.name.toUpper()))
            refuse(field, QStringLiteral("имя повторяется"));
        seen.insert(field.name.toUpper());
        checkWidth(field);
    }
}

// A linear, case-insensitive search returning the first match. A list that passed checkFields has
// unique names, so there is at most one match.
int indexOfField(const QList<Field>& fields, const QString& name) {
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace dbf
