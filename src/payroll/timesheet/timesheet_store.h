#pragma once

#include "data/fb/query.h"
#include "data/helpers/month_checks.h"
#include "payroll/timesheet/timesheet.h"

#include <QString>

#include <map>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <vector>

class TDM;
class UnitOfWork;

// The SQL of the timesheet (TABEL, SPR_TAB_OB) and of the working calendar (SPR_RAB_CALEND).
// Reads run in the browse transaction; every write is a unit of work. TABEL has no employer
// column: an employee's days are one timesheet whichever employer pays them, but whether a month
// may still be changed is the closing of that month by the employer one works for.
namespace timesheet {

// One employee's month of the timesheet, written for `employer`.
struct Month {
    int idn = 0;
    int year = 0;
    int month = 0;
    int employer = 0;
};

// The day kinds, in the order of the kind list (by SIMBOL).
std::vector<DayKind> loadDayKinds(TDM& dm);
// The entries of one day with the kinds' descriptions, as the window's grid shows them: every
// column of TABEL and OPISANIE.
fb::Table dayEntries(TDM& dm, int idn, int year, int month, int day);
// Rows and hours of the month by kind.
std::vector<KindTotal> monthTotals(TDM& dm, int idn, int year, int month);
// Every entry of the month, by day, kind and hours.
std::vector<Entry> monthEntries(TDM& dm, int idn, int year, int month);
// The month's worked hours as the salary card takes them: the hours of kinds 6, 7 and 11.
int cardHours(TDM& dm, int idn, int year, int month);
// The employee's surname, first name and patronymic (empty when there is no such person).
QString employeeName(TDM& dm, int idn);

// MonthClosed: the month is closed for "tabel"; nothing was written, nothing was shown.
using WriteResult = MonthWrite;

// What adding an entry came to: written, or not written because the day holds time the entry
// cannot stand beside (DayTaken: nothing written, nothing shown; `taken` says what the day holds).
enum class AddResult { Written, MonthClosed, Failed, DayTaken };
enum class OnTakenDay { Refuse, Replace };

// Adds one entry: the kind is the one whose code is `symbol` (two characters). A day holds one
// kind of time (clashingEntries): when the day already holds entries the new one cannot stand
// beside, `Refuse` writes nothing and fills `taken` with them, read inside the unit; `Replace`
// deletes them and adds the entry in the same unit. A code that is not in the list, a day outside
// the month or hours outside 0 … 24 fail the unit.
AddResult addEntry(TDM& dm, const Month& month, int day, const QString& symbol, int hours,
                   OnTakenDay onTaken = OnTakenDay::Refuse, std::vector<Entry>* taken = nullptr);
// Deletes every entry of the day of the kind whose code is `symbol`.
WriteResult deleteEntries(TDM& dm, const Month& month, int day, const QString& symbol);

// The month is closed for "tabel": a batch writer stops here.
class MonthClosedError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
// Writes months of timesheets inside the caller's unit of work, each month of one employee through
// one prepared insert (a year of timesheets for a whole enterprise is written this way). Whether a
// month is closed is read inside the unit, once per month and employer for the writer's life.
class MonthWriter {
public:
    explicit MonthWriter(UnitOfWork& unit) : m_unit(unit) {}
    // Throws MonthClosedError when the month is closed and std::invalid_argument for a day
    // outside the month or hours outside 0 … 24, before anything of the month is written.
    void write(const Month& month, const std::vector<Entry>& entries);

private:
    UnitOfWork& m_unit;
    std::map<std::tuple<int, int, int>, bool> m_closed; // by year, month, employer
};

// The month's number of working days; nothing when the calendar has no row for it.
std::optional<int> workingDays(TDM& dm, int year, int month);
// Stores the month's number of working days inside `unit`: updates the month's row, or inserts
// one when there is none.
void writeWorkingDays(UnitOfWork& unit, int year, int month, int days);

} // namespace timesheet
