/*
 * Implements the report rules that need no database: format captions and batch keys with their
 * reverse lookup, the year check for format 4, the reporting periods with their first and last
 * days, checking and splitting of the insurance number, splitting of day counts, clipping of dates
 * and the special-conditions code. Each lookup scans a fixed list and returns nullopt when nothing
 * matches, so callers must handle an unknown text or key.
 */
#include "filing/pfr/pfr_rules.h"

#include <QRegularExpression>

namespace pfr {

QString formatCaption(Format format) {
    switch (format) {
    case Format::Old4:
        return QStringLiteral("4 (старый)");
    case Format::New5:
        return QStringLiteral("5 (новый)");
    case Format::Szv64:
        return QStringLiteral("СЗВ-6-4");
    case Format::From2014:
        return QStringLiteral("СЗВ c 2014 года");
    }
    return {};
}

QString formatKey(Format format) {
    switch (format) {
    case Format::Old4:
        return QStringLiteral("4");
    case Format::New5:
        return QStringLiteral("5");
    case Format::Szv64:
        return QStringLiteral("6-4");
    case Format::From2014:
        return QStringLiteral("2014");
    }
    return {};
}

// Compares against formatKey for each of the four formats in turn, so the two functions cannot
// drift apart; "6-4" gives Szv64 and any text not in the list gives nullopt.
std::optional<Format> formatOfKey(const QString& key) {
    for (Format f : {Format::Old4, Format::New5, Format::Szv64, Format::From2014})
        if (formatKey(f) == key)
            return f;
    return std::nullopt;
}

// Only Old4 is bounded: with the constants it serves 2004 and 2005 and is refused for 2006, while
// the other formats pass for any year.
bool formatServesYear(Format format, int year) {
    return format != Format::Old4 || (year >= kFirstYearOfFormat4 && year <= kLastYearOfFormat4);
}

// Takes the last listed month and its length, so for h1 the result is 30 June of the given year;
// this needs the months listed in ascending order.
QDate Period::lastDay(int year) const {
    const QDate first(year, months.last(), 1);
    return QDate(year, months.last(), first.daysInMonth());
}

// The order is the combo box's order, and both halves carry quarter 1 and 2; firstDay and lastDay
// read the first and last months, so each list must be non-empty.
const QList<Period>& periods() {
    static const QList<Period> list{
        {QStringLiteral("1 полугодие"), QStringLiteral("h1"), {1, 2, 3, 4, 5, 6}, 1},
        {QStringLiteral("2 полугодие"), QStringLiteral("h2"), {7, 8, 9, 10, 11, 12}, 2},
        {QStringLiteral("1 квартал"), QStringLiteral("q1"), {1, 2, 3}, 1},
        {QStringLiteral("2 квартал"), QStringLiteral("q2"), {4, 5, 6}, 2},
        {QStringLiteral("3 квартал"), QStringLiteral("q3"), {7, 8, 9}, 3},
        {QStringLiteral("4 квартал"), QStringLiteral("q4"), {10, 11, 12}, 4},
    };
    return list;
}

std::optional<Period> periodOfText(const QString& text) {
    for (const Period& p : periods())
        if (p.text == text)
            return p;
    return std::nullopt;
}

std::optional<Period> periodOfKey(const QString& key) {
    for (const Period& p : periods())
        if (p.key == key)
            return p;
    return std::nullopt;
}

NumberProblem numberProblem(const QString& strNomer) {
    const QString number = strNomer.trimmed();
    // startsWith is case-sensitive: a lowercase "n" is not counted as Missing and goes on to the
    // pattern, where it fails as Malformed.
    if (number.isEmpty() || number.startsWith(u'N'))
        return NumberProblem::Missing;
    // Anchored as a whole: "$" alone would pass a number stored with a line break after it.
    static const QRegularExpression form(QRegularExpression::anchoredPattern(QStringLiteral("\\d{3}-\\d{3}-\\d{3} \\d{2}")));
    // The positions are what the fund's numbers are cut from: the text as stored must have them.
    return form.match(strNomer).hasMatch() ? NumberProblem::None : NumberProblem::Malformed;
}

// For "012-345-678 90" the cuts at 0, 4 and 8 give "012345678", stored as 12345678 once the
// leading zero drops, and the cut at 12 gives check 90.
std::optional<InsuranceNumber> parseInsuranceNumber(const QString& strNomer) {
    if (numberProblem(strNomer) != NumberProblem::None)
        return std::nullopt;
    const QString digits = strNomer.mid(0, 3) + strNomer.mid(4, 3) + strNomer.mid(8, 3);
    return InsuranceNumber{digits.toLongLong(), strNomer.mid(12, 2).toInt()};
}

// For example, 75 days become 2 months and 15 days, and 29 days become 0 months and 29 days.
MonthsAndDays splitDays(int days) {
    return {days / 30, days % 30};
}

// An invalid begin or end counts as open on that side. For a period that ends before the first
// day, from becomes first and to stays before it, so from > to and the result is nullopt.
std::optional<DateRange> clipToBounds(const QDate& begin, const QDate& end, const QDate& first, const QDate& last) {
    const QDate from = !begin.isValid() || begin < first ? first : begin;
    const QDate to = !end.isValid() || end > last ? last : end;
    if (from > to)
        return std::nullopt;
    return DateRange{from, to};
}

// The code is matched exactly after trimming; any other code, including an empty one, gives an
// empty string.
QString specialConditionsCode(const QString& osobUsl) {
    const QString code = osobUsl.trimmed();
    if (code == u"ЗП12Г")
        return QStringLiteral("27-4");
    if (code == u"ЗП12Б")
        return QStringLiteral("27-2");
    return {};
}

} // namespace pfr
