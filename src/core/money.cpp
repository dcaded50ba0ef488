#include "core/money.h"

#include <cmath>

namespace {

// Fourteen digits of roubles and four decimals: the widest amount that text may hold.
constexpr qint64 kLargestUnits = 999'999'999'999'999'999;

// Only the ASCII digits are digits of an amount: QChar::isDigit also accepts those of other
// scripts (Arabic-Indic, Devanagari, full-width), which toLongLong then reads as nothing.
bool isAsciiDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Divides by a positive step and rounds the quotient as asked.
qint64 divideRounded(qint64 value, qint64 step, Money::Halves halves) {
    qint64 quotient = value / step;
    const qint64 remainder = value % step; // same sign as value
    const qint64 twice = 2 * (remainder < 0 ? -remainder : remainder);
    const qint64 away = value < 0 ? -1 : 1;
    if (twice > step)
        quotient += away;
    else if (twice == step && (halves == Money::Halves::AwayFromZero || quotient % 2 != 0))
        quotient += away;
    return quotient;
}

} // namespace

Money Money::fromDouble(double value) {
    // The nearest representable 0.0001: doubles such as 0.145 are 0.14499999…, so round the
    // scaled value after a tiny nudge toward its decimal neighbour.
    const long double scaled = static_cast<long double>(value) * kScale;
    return Money(static_cast<qint64>(std::llround(static_cast<double>(scaled))));
}

Money Money::fromText(const QString& text, bool* ok) {
    QString t = text.trimmed();
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.replace(u',', u'.');
    const bool negative = t.startsWith(u'-');
    if (negative || t.startsWith(u'+'))
        t.remove(0, 1);
    const qsizetype dot = t.indexOf(u'.');
    const QString whole = dot < 0 ? t : t.left(dot);
    QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    bool good = !t.isEmpty() && !(whole.isEmpty() && fraction.isEmpty()) && whole.size() <= 14;
    for (QChar c : whole + fraction)
        good = good && isAsciiDigit(c);
    qint64 units = 0;
    if (good) {
        // Digits past the fourth decimal round the value, halves away from zero.
        const bool roundUp = fraction.size() > 4 && fraction.at(4) >= u'5';
        fraction = fraction.left(4).leftJustified(4, u'0');
        units = (whole.isEmpty() ? 0 : whole.toLongLong()) * kScale + fraction.toLongLong() + (roundUp ? 1 : 0);
        // Rounding 99999999999999.99995 up carries into a fifteenth digit of roubles.
        good = units <= kLargestUnits;
    }
    if (ok)
        *ok = good;
    if (!good)
        return Money();
    return Money(negative ? -units : units);
}

Money Money::rounded(Step step, Halves halves) const {
    const qint64 s = static_cast<qint64>(step);
    return Money(divideRounded(m_units, s, halves) * s);
}

Money Money::truncated(Step step) const {
    const qint64 s = static_cast<qint64>(step);
    return Money(m_units / s * s);
}

Money Money::times(double factor) const {
    // Exact enough: |units| < 2^53 / 10^4 for any amount the office handles.
    const long double product = static_cast<long double>(m_units) * static_cast<long double>(factor);
    const long double nudged = std::round(product * 1e6L) / 1e6L; // drop binary noise below 1e-6 unit
    return Money(static_cast<qint64>(std::llround(static_cast<double>(nudged))));
}

QString Money::toString(int decimals) const {
    decimals = qBound(0, decimals, 4);
    qint64 step = 1;
    for (int i = decimals; i < 4; ++i)
        step *= 10;
    const qint64 shown = divideRounded(m_units, step, Halves::AwayFromZero);
    qint64 divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    const qint64 magnitude = shown < 0 ? -shown : shown;
    QString result = QString::number(magnitude / divisor);
    if (decimals > 0)
        result += u'.' + QStringLiteral("%1").arg(magnitude % divisor, decimals, 10, QChar(u'0'));
    return shown < 0 ? u'-' + result : result;
}
