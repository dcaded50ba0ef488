#pragma once

#include "core/money.h"
#include "payroll/statements/statement_store.h"

#include <QString>
#include <QStringList>

#include <map>
#include <vector>

// Where the statements put what: rows of employees and page breaks, the amounts of each column,
// the lines of a pay sheet and the size of its block, the timesheet's tallies, the groups of the
// grouping. Plain values, no spreadsheet and no database.
namespace statements {

// ---- the full statement ("расчетная ведомость")

constexpr int kFirstEmployeeRow = 6;  // employee 1 (row 7 as the spreadsheet numbers it)
constexpr int kRowsBeforeBreak = 52;  // employees on the first page
constexpr int kHeaderTop = 3;         // the heading rows repeated on the second page
constexpr int kHeaderBottom = 5;
constexpr int kLastColumn = 57;       // BF
constexpr int kBonusHeadingColumn = 24;
constexpr int kBonusHeadingRow = 4;

struct StatementLayout {
    std::vector<int> rows; // the 0-based row of each employee
    int breakRow = -1;     // the row the second page starts with (the repeated heading), -1 none
    int totalRow = 0;      // the row of the totals
    // The employees' rows as spreadsheet ranges of a column: "H7:H58;H63:H70".
    QString employeeRanges(const QString& column) const;
};

// Employees follow each other from row 6; after the 52nd, when more follow, the page breaks: a
// tall blank row, the heading rows again, and the rest four rows further down. Only once.
StatementLayout statementLayout(int employees);

// A cell of an employee's row: an amount, or a formula over that row (`n` its row number).
struct StatementCell {
    int column = 0;
    Money amount;
    QString formula; // when not empty, the cell holds this instead of the amount
};
// The cells of columns H…BF (AM left as the template has it) for the card on row `row`. "К выдаче"
// (BE) is what the card pays, the amount it stores (rounded to 10 roubles when the clerk asked),
// beside the remainder it carries (BF); never accrued less deducted again, which would pay the
// carried remainder a second time.
std::vector<StatementCell> statementCells(const StatementCard& card, int row, bool sickLeaveBonus);

// ---- the summary of all brigades ("Сводная")

// Brigade after brigade (in order of their numbers): a heading row with the brigade's name, its
// employees, a row of its totals; the totals of all brigades on the row after the last.
struct SummaryBrigade {
    int brigade = 0;
    int headingRow = 0;
    std::vector<size_t> cards; // indexes into the cards, in their order
    std::vector<int> rows;     // each one's row
    int totalRow = 0;
};
struct SummaryLayout {
    std::vector<SummaryBrigade> brigades;
    int totalRow = 0;
};
SummaryLayout summaryLayout(const std::vector<StatementCard>& cards);

// ---- the health-care statement

constexpr int kHealthLastColumn = 49; // AX
// The cells of columns H…AX; "К выдаче" (AW) is what the card pays, as on the full form.
std::vector<StatementCell> healthCells(const StatementCard& card, int row);
// Columns whose totals are left out (norm hours, hours, percentages).
bool healthColumnUntotalled(int column);

// ---- pay sheets ("расчетный листок")

constexpr int kSheetRows = 18;       // one pay sheet as the template has it
constexpr int kSheetLineTop = 7;     // the first line of accruals and deductions
constexpr int kSheetAccrualLines = 10;
constexpr int kSheetDeductionLines = 6;
constexpr int kSheetsPerPage = 6;

struct PayLine {
    QString name;
    Money amount;
};
// The accruals other than 0 in the pay sheet's order (card, then the social-tax row's benefits).
std::vector<PayLine> accrualLines(const StatementCard& card);
std::vector<PayLine> deductionLines(const StatementCard& card);

// One employee's block: where it starts and how many line rows it gained so that every line is
// written inside it and counted in its sums.
struct PaySheetBlock {
    int top = 0;
    int extraRows = 0; // line rows added under the template's six shared line rows
    bool pageBreakBefore = false;

    int height() const { return kSheetRows + extraRows; }
    int deductionSumRow() const { return top + 13 + extraRows; }
    int carriedRow() const { return top + 15 + extraRows; } // the remainder carried, above "К выдаче:"
    int accrualSumRow() const { return top + 17 + extraRows; }
    int lastAccrualLineRow() const { return top + 16 + extraRows; }
    int lastDeductionLineRow() const { return top + 12 + extraRows; }
};
std::vector<PaySheetBlock> paySheetBlocks(const std::vector<StatementCard>& cards);

// A pay sheet's "Отраб. дней": the days worked as the month's timesheet holds them (the printed
// timesheet's count); the card's own "рабочих дней" only for a person without any timesheet entry
// in the month.
int paySheetWorkedDays(const StatementCard& card, const std::vector<TimesheetEntry>& timesheet);

// "Январь " … "Декабрь ".
QString payMonthTitle(int month);

// ---- the printed timesheet

// Every figure counts a day once, however many entries it holds.
struct TimesheetTally {
    int days1 = 0, hours1 = 0;   // days 1-15 with hours, their hours
    int days2 = 0, hours2 = 0;   // days 16-31
    int worked = 0;              // days with an entry "Я", "С" or "Ц" (days worked)
    int workedHours = 0;
    int hoursYa = 0, hoursTs = 0, hoursS = 0;
    std::map<QString, int> bySymbol; // the days holding each symbol
    int notWorked = 0;               // the days of the symbols of columns AS…BD, added up
};
TimesheetTally tallyTimesheet(const std::vector<TimesheetEntry>& entries);
// The symbols counted in columns AS (44) … BD (55), in order.
const QStringList& absenceSymbols();
// The column of a day's entry: days 1-15 from E, 16-31 from V.
int timesheetDayColumn(int day);

// ---- the grouping by accounting group

inline const QString kNoGroup = QStringLiteral("без группы");

struct GroupTotals {
    QString name; // the group, or kNoGroup
    std::vector<GroupingRow> employees;
    Money gross, insurance, funded, ffoms, fss, tfoms, base2011;
};
// Groups in order of their names, the employees without one in kNoGroup (last).
std::vector<GroupTotals> groupRows(const std::vector<GroupingRow>& rows);
// A sheet name made from a group: the characters a sheet name cannot hold become "_".
QString groupSheetName(const QString& group);

} // namespace statements
