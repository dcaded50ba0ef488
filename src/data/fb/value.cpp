/*
 * Converts whichever variant alternative is stored to the type a caller asks for. Alternatives
 * with no conversion give a neutral value: 0, empty text or an invalid timestamp.
 */
#include "data/fb/value.h"

#include <cmath>

namespace fb {

qint64 Value::toInt() const {
    if (auto i = std::get_if<qint64>(&m_data))
        return *i;
    if (auto d = std::get_if<double>(&m_data))
        return static_cast<qint64>(std::llround(*d));
    // Text that is not a whole number, such as "12abc", gives 0.
    if (auto s = std::get_if<QString>(&m_data))
        return s->trimmed().toLongLong();
    return 0;
}

double Value::toDouble() const {
    if (auto d = std::get_if<double>(&m_data))
        return *d;
    if (auto i = std::get_if<qint64>(&m_data))
        return static_cast<double>(*i);
    if (auto s = std::get_if<QString>(&m_data))
        return s->trimmed().toDouble();
    return 0.0;
}

QString Value::toString() const {
    if (auto s = std::get_if<QString>(&m_data))
        return *s;
    if (auto i = std::get_if<qint64>(&m_data))
        return QString::number(*i);
    // Up to 15 significant digits, so 0.1 prints as "0.1".
    if (auto d = std::get_if<double>(&m_data))
        return QString::number(*d, 'g', 15);
    if (auto t = std::get_if<QDateTime>(&m_data)) {
        if (t->time() == QTime(0, 0))
            return t->toString(QStringLiteral("dd.MM.yyyy"));
        return t->toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    return {};
}

QDateTime Value::toDateTime() const {
    if (auto t = std::get_if<QDateTime>(&m_data))
        return *t;
    if (auto s = std::get_if<QString>(&m_data)) {
        const QString text = s->trimmed();
        QDateTime parsed = QDateTime::fromString(text, QStringLiteral("dd.MM.yyyy hh:mm:ss"));
        // A date alone, such as "05.03.2012", becomes that day at midnight; unparsable text stays
        // an invalid timestamp.
        if (!parsed.isValid())
            parsed = QDate::fromString(text, QStringLiteral("dd.MM.yyyy")).startOfDay();
        return parsed;
    }
    return {};
}

} // namespace fb
