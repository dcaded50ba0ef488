#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <utility>
#include <variant>

namespace dbf {

// What goes into one field of a record: nothing (blanks, whatever the type), a text (C fields),
// a number (N fields: a whole number, an amount or a double), a date (D) or a yes/no (L). The
// constructors are spelled out so that a string literal is a text, never a bool.
class Value {
public:
    Value() = default;
    Value(const QString& text) : m_value(text) {}
    Value(const char* utf8) : m_value(QString::fromUtf8(utf8)) {}
    Value(const char16_t* text) : m_value(QString::fromUtf16(text)) {}
    Value(int number) : m_value(qint64(number)) {}
    Value(qint64 number) : m_value(number) {}
    Value(double number) : m_value(number) {}
    Value(Money amount) : m_value(amount) {}
    Value(const QDate& date) : m_value(date) {}
    Value(bool yes) : m_value(yes) {}

    using Variant = std::variant<std::monostate, QString, qint64, double, Money, QDate, bool>;
    const Variant& variant() const { return m_value; }

private:
    Variant m_value;
};

// A record by field name; fields it does not name stay blank.
using Record = QList<std::pair<QString, Value>>;

} // namespace dbf
