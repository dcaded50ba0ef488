#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The rules of the pension fund's personified report that need no database: the four formats,
// the reporting periods, the insurance number split into the fund's two numbers, day counts as
// months and days, and the special-conditions code of a work period.
namespace pfr {

// The formats of the tab, in the order of its radio buttons.
enum class Format {
    Old4,     // "4 (старый)": per-month tables of 2004 and 2005, the whole year
    New5,     // "5 (новый)"
    Szv64,    // "СЗВ-6-4"
    From2014, // "СЗВ c 2014 года"
};

QString formatCaption(Format format);
// The batch command's name of a format: "4", "5", "6-4", "2014".
QString formatKey(Format format);
std::optional<Format> formatOfKey(const QString& key);

// Format 4 reads the per-month tables of the years before 2006; from 2004 on the year's persons
// are flagged in PERSONAL, so these are the years it can serve.
inline constexpr int kFirstYearOfFormat4 = 2004;
inline constexpr int kLastYearOfFormat4 = 2005;
bool formatServesYear(Format format, int year);

// A reporting period of the list `Period_export_PFR`.
struct Period {
    QString text;      // "1 полугодие"
    QString key;       // the batch command's name: "h1", "q3"
    QList<int> months; // 1..12
    int quarter = 0;   // written into the files: the first character of the text

    QDate firstDay(int year) const { return QDate(year, months.first(), 1); }
    QDate lastDay(int year) const;
};

// "1 полугодие", "2 полугодие", "1 квартал" … "4 квартал", in the list's order.
const QList<Period>& periods();
std::optional<Period> periodOfText(const QString& text);
std::optional<Period> periodOfKey(const QString& key);

// The insurance number "ddd-ddd-ddd dd" as the fund's tables take it: the nine digits of the
// three groups as one number (leading zeros dropped) and the two check digits.
struct InsuranceNumber {
    qint64 insurance = 0;
    int check = 0;
};

// Why an employee's number keeps him out of the report; nothing when the number serves.
enum class NumberProblem { None, Missing, Malformed };
// Missing: empty, or marked as not issued (it begins with "N"). Malformed: any other text that
// is not three groups of three digits joined by hyphens, a blank and two digits.
NumberProblem numberProblem(const QString& strNomer);
std::optional<InsuranceNumber> parseInsuranceNumber(const QString& strNomer);

// Day counts go into the files as whole months of 30 days and the days left over.
struct MonthsAndDays {
    int months = 0;
    int days = 0;
};
MonthsAndDays splitDays(int days);

// The fund's code of special working conditions from a period's OSOB_USL: "27-4" for "ЗП12Г",
// "27-2" for "ЗП12Б", otherwise empty.
QString specialConditionsCode(const QString& osobUsl);

// A work period as the report's bounds cut it: a period that began before the first day starts
// on it, one that ends after the last day (or has no end yet) ends on it; nothing when the period
// lies wholly outside. A period without a beginning counts from the first day.
struct DateRange {
    QDate begin, end;
};
std::optional<DateRange> clipToBounds(const QDate& begin, const QDate& end, const QDate& first, const QDate& last);

// The month's place within its quarter: 0 for January, April, July, October; 1 and 2 for the
// second and third months.
inline int placeInQuarter(int month) {
    return (month - 1) % 3;
}

} // namespace pfr
