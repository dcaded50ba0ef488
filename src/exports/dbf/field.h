#pragma once

#include <QList>
#include <QString>

namespace dbf {

// The four field types the receiving programs read.
enum class FieldType : char { Character = 'C', Numeric = 'N', Date = 'D', Logical = 'L' };

// One column of a table. Names are at most ten characters (the header keeps eleven bytes with a
// terminating zero) and are matched without regard to case, as dBase programs do.
struct Field {
    QString name;
    FieldType type = FieldType::Character;
    int width = 0;
    int decimals = 0;

    static Field text(const QString& name, int width) { return {name, FieldType::Character, width, 0}; }
    static Field number(const QString& name, int width, int decimals = 0) {
        return {name, FieldType::Numeric, width, decimals};
    }
    static Field date(const QString& name) { return {name, FieldType::Date, 8, 0}; }
    static Field logical(const QString& name) { return {name, FieldType::Logical, 1, 0}; }

    bool operator==(const Field&) const = default;
};

// Throws ExportError when the table cannot be written as a dBase table: a name longer than ten
// characters, not Latin letters, digits and "_", or repeated; a width outside what the type
// allows (C 1..254, N 1..20 with decimals below width - 1, D 8, L 1); no fields at all.
void checkFields(const QList<Field>& fields);

// The index of the field called `name` (any case), or -1.
int indexOfField(const QList<Field>& fields, const QString& name);

} // namespace dbf
