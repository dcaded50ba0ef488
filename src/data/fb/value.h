#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

#include <initializer_list>
#include <variant>
#include <vector>

namespace fb {

// One value read from or bound to a statement: NULL, integer, double, text or timestamp.
// Dialect 1 DATE columns are timestamps and arrive as QDateTime.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : m_data(static_cast<qint64>(v)) {}
    Value(qint64 v) : m_data(v) {}
    Value(double v) : m_data(v) {}
    Value(const QString& v) : m_data(v) {}
    Value(const char* v) : m_data(QString::fromUtf8(v)) {}
    Value(const QDateTime& v) : m_data(v) {}
    Value(const QDate& v) : m_data(v.startOfDay()) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(m_data); }
    bool isInt() const { return std::holds_alternative<qint64>(m_data); }
    bool isDouble() const { return std::holds_alternative<double>(m_data); }
    bool isText() const { return std::holds_alternative<QString>(m_data); }
    bool isDateTime() const { return std::holds_alternative<QDateTime>(m_data); }

    // Conversions in the manner of a data-aware field: NULL gives 0, "" or an invalid date.
    qint64 toInt() const;
    double toDouble() const;
    QString toString() const; // dates as dd.mm.yyyy (with hh:mm:ss when the time is not midnight)
    QDateTime toDateTime() const;
    QDate toDate() const { return toDateTime().date(); }

    bool operator==(const Value& other) const { return m_data == other.m_data; }

private:
    std::variant<std::monostate, qint64, double, QString, QDateTime> m_data;
};

using Params = std::vector<Value>;

} // namespace fb
