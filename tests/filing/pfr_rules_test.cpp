// The report's rules without a database: the insurance number cut into the fund's two numbers,
// day counts as months and days, the periods' months, days and quarter numbers, the special
// conditions code, and the formats by their batch names.
#include "filing/pfr/pfr_rules.h"

#include <gtest/gtest.h>

namespace {

using namespace pfr;

// A number is accepted only in the exact form "ddd-ddd-ddd dd" with ASCII digits. The nine digits
// become one integer, losing leading zeros, and the last two become the check number. An empty
// text or one starting with "N" counts as missing. Wrong grouping, a look-alike letter, or a
// leading space or trailing newline counts as malformed.
TEST(PfrRules, TheInsuranceNumberGivesNineDigitsAndTheCheckNumber) {
    const struct {
        const char* text;
        NumberProblem problem;
        qint64 insurance;
        int check;
    } cases[] = {
        {"112-233-445 95", NumberProblem::None, 112233445, 95},
        {"012-345-678 09", NumberProblem::None, 12345678, 9}, // leading zeros dropped
        {"000-000-001 00", NumberProblem::None, 1, 0},
        {"", NumberProblem::Missing, 0, 0},
        {"N", NumberProblem::Missing, 0, 0},
        {"N-12", NumberProblem::Missing, 0, 0},
        {"123-456-78 901", NumberProblem::Malformed, 0, 0},
        {"123456789 01", NumberProblem::Malformed, 0, 0},
        {"123-456-789-01", NumberProblem::Malformed, 0, 0},
        {"12З-456-789 01", NumberProblem::Malformed, 0, 0}, // a Cyrillic letter for a digit
        {" 112-233-445 95", NumberProblem::Malformed, 0, 0},
        {"112-233-445 95\n", NumberProblem::Malformed, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(numberProblem(text), c.problem);
        const auto n = parseInsuranceNumber(text);
        // Ties the two functions together: parseInsuranceNumber yields a value exactly when
        // numberProblem reports None.
        ASSERT_EQ(n.has_value(), c.problem == NumberProblem::None);
        if (n) {
            EXPECT_EQ(n->insurance, c.insurance);
            EXPECT_EQ(n->check, c.check);
        }
    }
}

// Whole months are days divided by 30 and the rest is the remainder. 230 gives 7 months and 20
// days, and 365 gives 12 months and 5, so a year is never exactly 12 months.
TEST(PfrRules, DaysAreWholeMonthsOfThirtyAndTheDaysLeft) {
    const struct {
        int days, months, rest;
    } cases[] = {{0, 0, 0}, {29, 0, 29}, {30, 1, 0}, {45, 1, 15}, {230, 7, 20}, {365, 12, 5}};
    for (const auto& c : cases) {
        EXPECT_EQ(splitDays(c.days).months, c.months) << c.days;
        EXPECT_EQ(splitDays(c.days).days, c.rest) << c.days;
    }
}

// Six periods in a fixed order: the two half-years, then the four quarters.
TEST(PfrRules, PeriodsGiveTheirMonthsDaysAndQuarter) {
    const struct {
        const char* key;
        const char* text;
        int quarter;
        QDate first, last;
    } cases[] = {
        {"h1", "1 полугодие", 1, QDate(2014, 1, 1), QDate(2014, 6, 30)},
        {"h2", "2 полугодие", 2, QDate(2014, 7, 1), QDate(2014, 12, 31)},
        {"q1", "1 квартал", 1, QDate(2014, 1, 1), QDate(2014, 3, 31)},
        {"q2", "2 квартал", 2, QDate(2014, 4, 1), QDate(2014, 6, 30)},
        {"q3", "3 квартал", 3, QDate(2014, 7, 1), QDate(2014, 9, 30)},
        {"q4", "4 квартал", 4, QDate(2014, 10, 1), QDate(2014, 12, 31)},
    };
    ASSERT_EQ(periods().size(), 6);
    for (int i = 0; i < 6; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.key);
        const auto p = periodOfKey(QString::fromLatin1(c.key));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->text, QString::fromUtf8(c.text));
        EXPECT_EQ(periods()[i].text, p->text); // the list's order
        EXPECT_EQ(periodOfText(p->text)->key, p->key);
        EXPECT_EQ(p->quarter, c.quarter);
        // The quarter field is the leading digit of the text, so "2 полугодие" has quarter 2
        // although it starts in the third quarter.
        EXPECT_EQ(p->quarter, QString(p->text[0]).toInt()); // the first character of the text
        EXPECT_EQ(p->firstDay(2014), c.first);
        EXPECT_EQ(p->lastDay(2014), c.last);
        // A half-year spans over 100 days (h1 runs 180 from its first to its last day) and must
        // list six months; a quarter (q1 runs 89) lists three.
        EXPECT_EQ(p->months.size(), c.first.daysTo(c.last) > 100 ? 6 : 3);
    }
    // An unknown key gives an empty optional rather than a default period.
    EXPECT_FALSE(periodOfKey(QStringLiteral("h3")));
}

// The conditions code ignores surrounding spaces, as " ЗП12Б " shows, and gives an empty string
// for an unknown or empty code. Each format's key must map back to the same format.
TEST(PfrRules, SpecialConditionsAndFormats) {
    EXPECT_EQ(specialConditionsCode(QStringLiteral("ЗП12Г")), u"27-4");
    EXPECT_EQ(specialConditionsCode(QStringLiteral(" ЗП12Б ")), u"27-2");
    EXPECT_EQ(specialConditionsCode(QStringLiteral("ЗП12")), u"");
    EXPECT_EQ(specialConditionsCode(QString()), u"");
    for (Format f : {Format::Old4, Format::New5, Format::Szv64, Format::From2014})
        EXPECT_EQ(formatOfKey(formatKey(f)), f);
    EXPECT_FALSE(formatOfKey(QStringLiteral("6")));
    // Among the years tried, format 4 serves only 2004 and 2005.
    EXPECT_TRUE(formatServesYear(Format::Old4, 2004));
    EXPECT_TRUE(formatServesYear(Format::Old4, 2005));
    EXPECT_FALSE(formatServesYear(Format::Old4, 2006));
    EXPECT_FALSE(formatServesYear(Format::Old4, 2003));
    EXPECT_TRUE(formatServesYear(Format::New5, 2006));
    // The 0-based position of a month in its quarter: month 1 is 0, 5 is 1, 12 is 2.
    EXPECT_EQ(placeInQuarter(1), 0);
    EXPECT_EQ(placeInQuarter(5), 1);
    EXPECT_EQ(placeInQuarter(12), 2);
}

} // namespace
