// Money arithmetic: the rounding rules the pay, tax and contribution figures depend on.
#include "core/money.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using Step = Money::Step;
using Halves = Money::Halves;

// Parses text into Money and records a non-fatal test failure naming the text when fromText does
// not accept it. The value is returned either way.
Money m(const char* text) {
    bool ok = false;
    const Money value = Money::fromText(QString::fromLatin1(text), &ok);
    EXPECT_TRUE(ok) << text;
    return value;
}

// Units are ten-thousandths, so "1234.5" holds 12345000. A comma serves as the decimal separator,
// and spaces around and inside the number are accepted. toString rounds to two places with halves
// away from zero, so "0.005" prints "0.01" and "-0.005" prints "-0.01".
TEST(Money, ParsingAndPrinting) {
    struct Case {
        const char* in;
        qint64 units;
        const char* two;
    } cases[] = {
        {"0", 0, "0.00"},         {"1234.5", 12345000, "1234.50"}, {"1234,56", 12345600, "1234.56"},
        {"-7", -70000, "-7.00"},  {" 12 345.6789 ", 123456789, "12345.68"}, {"0.005", 50, "0.01"},
        {"-0.005", -50, "-0.01"}, {".5", 5000, "0.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m(c.in).units(), c.units) << c.in;
        EXPECT_EQ(m(c.in).toString(), QString::fromLatin1(c.two)) << c.in;
    }
    for (const char* bad : {"", "abc", "1..2", "-", "12a", "1.2.3"}) {
        bool ok = true;
        Money::fromText(QString::fromLatin1(bad), &ok);
        EXPECT_FALSE(ok) << bad;
    }
    // Fourteen digits with a fifth decimal of 4 round down to four places, giving eighteen nines
    // of units.
    EXPECT_EQ(m("99999999999999.99994").units(), 999'999'999'999'999'999) << "the widest amount";
}

TEST(Money, RefusesWhatIsNoAmountItCanHold) {
    // Digits of other scripts pass QChar::isDigit but are no amount; rounding the widest text up
    // carries past fourteen digits of roubles; fifteen digits never fit.
    const char16_t* cases[] = {
        u"\u0661\u0662\u0663",    // Arabic-Indic 123
        u"\u0967\u0968.\u0969",   // Devanagari 12.3
        u"\uFF11\uFF12\uFF13",    // full-width 123
        u"5\u0665",               // an ASCII digit and an Arabic-Indic one
        u"1.\u0665",
        u"99999999999999.99995",
        u"-99999999999999.99999",
        u"100000000000000",
    };
    // A refused text must also leave the returned value at zero, not a partial amount.
    for (const char16_t* text : cases) {
        bool ok = true;
        const Money value = Money::fromText(QString::fromUtf16(text), &ok);
        EXPECT_FALSE(ok) << QString::fromUtf16(text).toStdString();
        EXPECT_TRUE(value.isZero()) << QString::fromUtf16(text).toStdString();
    }
    // Five decimals round to four: 3.14159 becomes 31416 units, and toString(4) prints all four
    // places.
    EXPECT_EQ(m("3.14159").units(), 31416);
    EXPECT_EQ(m("3.14159").toString(4), QStringLiteral("3.1416"));
}

// With Rouble and ToEven, 2.5 gives 2, 3.5 gives 4 and -2.5 gives -2, while 2.5001 is past half
// and gives 3. TenRoubles applies the same rule to tens: 1235 is 123.5 tens and goes to 124, 1245
// is 124.5 and stays at 124, and 1245.01 goes up to 125 tens.
TEST(Money, Rounding) {
    struct Case {
        const char* in;
        Step step;
        Halves halves;
        const char* out;
    } cases[] = {
        // Whole roubles, halves to even (printed amounts).
        {"2.5", Step::Rouble, Halves::ToEven, "2"},
        {"3.5", Step::Rouble, Halves::ToEven, "4"},
        {"-2.5", Step::Rouble, Halves::ToEven, "-2"},
        {"2.5001", Step::Rouble, Halves::ToEven, "3"},
        {"2.5", Step::Rouble, Halves::AwayFromZero, "3"},
        // Ten roubles (the amount to pay), halves to even.
        {"1235", Step::TenRoubles, Halves::ToEven, "1240"},
        {"1245", Step::TenRoubles, Halves::ToEven, "1240"},
        {"1245.01", Step::TenRoubles, Halves::ToEven, "1250"},
        // Kopecks.
        {"10.125", Step::Kopeck, Halves::ToEven, "10.12"},
        {"10.135", Step::Kopeck, Halves::ToEven, "10.14"},
        {"10.125", Step::Kopeck, Halves::AwayFromZero, "10.13"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(m(c.in).rounded(c.step, c.halves), m(c.out)) << c.in;

    // truncated cuts toward zero for both signs: 10000.99 gives 10000 and -10.99 gives -10.
    EXPECT_EQ(m("10000.99").truncated(Step::Rouble), m("10000"));
    EXPECT_EQ(m("-10.99").truncated(Step::Rouble), m("-10"));
}

TEST(Money, ProductsWithRatesRoundToTheTenThousandth) {
    EXPECT_EQ(m("10000").percent(22), m("2200"));
    EXPECT_EQ(m("10000").percent(5.1), m("510"));
    EXPECT_EQ(m("10000").percent(2.9), m("290"));
    EXPECT_EQ(m("10000").percent(0.2), m("20"));
    EXPECT_EQ(m("1234.56").percent(2.9), m("35.8022"));   // 35.80224
    EXPECT_EQ(m("0.0005").times(0.5), m("0.0003"));       // 0.00025, half away from zero
    EXPECT_EQ(m("-0.0005").times(0.5), m("-0.0003"));
    EXPECT_EQ(m("7777.77").percent(13), m("1011.1101"));  // 1011.1101
}

// Doubles read from the database become the four-place amount they stand for, so -0.1 - 0.2, which
// is not exactly -0.3 as a double, still gives -0.3.
TEST(Money, DoublesFromTheDatabase) {
    EXPECT_EQ(Money::fromDouble(0.145), m("0.145"));
    EXPECT_EQ(Money::fromDouble(1234.56), m("1234.56"));
    EXPECT_EQ(Money::fromDouble(-0.1 - 0.2), m("-0.3"));
    EXPECT_DOUBLE_EQ(m("99999.99").toDouble(), 99999.99);
}

} // namespace
