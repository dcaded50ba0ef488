#pragma once

#include <QDate>
#include <QString>

#include <array>
#include <optional>
#include <vector>

// The timesheet: per employee and day, which kinds of attendance or absence applied and for how
// many hours (TABEL rows against the day kinds of SPR_TAB_OB), and the working calendar (working
// days per month, SPR_RAB_CALEND). These are the plain rules; the SQL is in timesheet_store.
namespace timesheet {

// SPR_TAB_OB.TIP: attendance kinds are summed under "Информация по явкам:", absence kinds under
// "Информация по неявкам:".
inline constexpr int kAttendance = 2;
inline constexpr int kAbsence = 1;

// The kinds whose hours the salary card takes as the month's worked hours: day work, overtime and
// idle time not caused by the worker ("Я", "С", "Ц").
inline constexpr std::array<int, 3> kCardHourKinds = {6, 7, 11};

// A day's hours never exceed the day.
inline constexpr int kMaxHours = 24;

struct DayKind {
    int idn = 0;         // the value TABEL.KOD stores
    QString symbol;      // the letter code, two characters as stored ("Я ")
    QString description; // OPISANIE
    int tip = 0;         // kAttendance or kAbsence
};

// One row of a month: the day, the kind (SPR_TAB_OB.IDN) and the hours.
struct Entry {
    int day = 0;
    int kind = 0;
    int hours = 0;
    bool operator==(const Entry&) const = default;
};

// The item of the kind list: the code, "| " and the description ("Я | Явка: работа в дневное
// время"). A one-letter code is padded to two characters, so that the item always starts with
// the two characters the kind is found by.
QString kindItem(const DayKind& kind);
// The code a list item stands for: its first two characters.
QString itemSymbol(const QString& item);

// What a month holds of one kind: rows (each counts as a day) and their hours.
struct KindTotal {
    int kind = 0;
    int days = 0;
    int hours = 0;
    bool operator==(const KindTotal&) const = default;
};
// A row of the summary grids: the kind's description, days, hours.
struct SummaryRow {
    QString name;
    int days = 0;
    int hours = 0;
    bool operator==(const SummaryRow&) const = default;
};
// The summary of the kinds of one TIP that the month holds, in the order of the kinds' keys;
// kinds without rows are left out.
std::vector<SummaryRow> summaryRows(const std::vector<DayKind>& kinds, int tip,
                                    const std::vector<KindTotal>& totals);

// A day holds one kind of time: presence at work (the kinds of TIP 2, which may stand together,
// each once: day work beside overtime) or a single absence (vacation, sick leave, a day off …).
// The entries of a day that a new entry of `kind` cannot stand beside and would replace: every
// entry of another TIP, another absence kind, or the same kind again. Empty: it may be added.
std::vector<Entry> clashingEntries(const std::vector<DayKind>& kinds, const std::vector<Entry>& day, int kind);

// Whether `day` is a day of the month (1 … its last day, 29 in February of a leap year).
bool isDayOfMonth(int year, int month, int day);
// The last day of the month.
QDate lastDayOfMonth(int year, int month);
// The day after `date` when it is in the same month; the last day of a month stays where it is,
// because the window keeps the calendar inside the working month.
QDate nextDayInMonth(const QDate& date);
// "Выбрано 05 03 2012".
QString chosenDateText(const QDate& date);
// Surname, first name and patronymic, each trimmed, joined by single blanks.
QString fullName(const QString& fam, const QString& ima, const QString& otch);

// The answer of the working-calendar input box as a number of working days: a whole number from 0
// to the days of the month. Nothing for anything else.
std::optional<int> parseWorkingDays(const QString& answer, int year, int month);

} // namespace timesheet
