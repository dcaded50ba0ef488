#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// An amount of money: a fixed-point number with four decimal places in a 64-bit integer, the
// currency type every figure of the program is computed in. Doubles appear only where amounts
// cross the database boundary (money columns are double precision).
class Money {
public:
    static constexpr qint64 kScale = 10000; // units per rouble

    // Where an amount is rounded to.
    enum class Step : qint64 { Unit = 1, Kopeck = 100, Rouble = 10000, TenRoubles = 100000 };
    // How a half is rounded: banker's rounding (to the even neighbour) or away from zero.
    enum class Halves { ToEven, AwayFromZero };

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromRoubles(qint64 roubles) { return Money(roubles * kScale); }
    // The nearest 0.0001, halves away from zero, as a stored double becomes a currency value.
    static Money fromDouble(double value);
    // Parses "1234.5", "1234,50", "-7", " 12 345.67 " (more than four decimals round to the
    // nearest 0.0001) with at most fourteen digits of roubles, in ASCII digits only; sets *ok to
    // false and returns 0 on anything else.
    static Money fromText(const QString& text, bool* ok = nullptr);

    constexpr qint64 units() const { return m_units; }
    double toDouble() const { return double(m_units) / double(kScale); }
    bool isZero() const { return m_units == 0; }

    Money rounded(Step step, Halves halves) const;
    Money truncated(Step step) const; // toward zero
    // The product with a factor, rounded to 0.0001 (halves away from zero): base × rate.
    Money times(double factor) const;
    Money percent(double rate) const { return times(rate / 100.0); }

    // Fixed notation with a point, e.g. "1234.50" (what SQL text and the screen take); the value
    // is rounded to the shown decimals with halves away from zero.
    QString toString(int decimals = 2) const;

    constexpr Money operator-() const { return Money(-m_units); }
    constexpr Money operator+(Money o) const { return Money(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return Money(m_units - o.m_units); }
    Money& operator+=(Money o) {
        m_units += o.m_units;
        return *this;
    }
    Money& operator-=(Money o) {
        m_units -= o.m_units;
        return *this;
    }
    constexpr auto operator<=>(const Money&) const = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};
