#pragma once

#include "core/money.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QString>

#include <optional>
#include <vector>

class TDM;

// The reads of the payroll statements, pay sheets, printed timesheet and grouping: each a single
// set-based query for the whole month (cards with their social-tax row joined, the timesheet rows
// of all employees at once), never one query per employee.
namespace statements {

// One salary card of the month with the person's name, brigade and accounting group, and the
// month's social-tax row of the same employer (zero amounts when there is none).
struct StatementCard {
    int idn = 0;
    QString fam, ima, otch;
    int brigade = 0;
    QString group; // GR_BUH, trimmed; empty when the person has none
    QHash<QString, Money> card; // ZP_KARTA amounts by upper-case column name
    QHash<QString, Money> esn;  // ESN amounts (POS15, POS3, ROD, SROK, MAT, DEATH, TRAVM, VIHOD, PENS)
    int rabDays = 0;

    QString fullName() const;
    Money k(const char* column) const { return card.value(QString::fromLatin1(column)); }
    Money e(const char* column) const { return esn.value(QString::fromLatin1(column)); }
};

// The month's cards of the employer, ordered by surname, first name, patronymic; one brigade's
// (PERSONAL's brigade column of that employer) when `brigade` is given.
std::vector<StatementCard> readStatementCards(TDM& dm, int year, int month, int employer,
                                              std::optional<int> brigade);

// The month's piece-rate pay from the output rows (SDELNO.ZP) of the employer, by IDN.
QHash<int, Money> readPieceRatePay(TDM& dm, int year, int month, int employer);

// Whether a bonus group whose name contains "б/л" lasts until the first of the month or later:
// the statement then shows the no-sick-leave bonus instead of the additional 10 % bonus.
bool sickLeaveBonusApplies(TDM& dm, int year, int month);

// A brigade of an employer: the key employees' brigade column keeps, the "№" the brigade list
// shows (numbered within the employer) and the name.
struct BrigadeRef {
    int idn = 0;
    int number = 0;
    QString name;
};
// The employer's brigade of that key; nothing when the key is another employer's or no brigade's.
std::optional<BrigadeRef> brigadeOfEmployer(TDM& dm, int employer, int idn);
// The employer's brigade of that "№" (what the clerk types); nothing when the employer has none.
std::optional<BrigadeRef> brigadeByNumber(TDM& dm, int employer, int number);

// The brigade's persons of the year (for the printed timesheet), ordered by name.
struct BrigadePerson {
    int idn = 0;
    QString name; // surname, first name, patronymic
};
std::vector<BrigadePerson> readBrigadePersons(TDM& dm, int year, int employer, int brigade);

// One timesheet entry: day, day kind's symbol, hours.
struct TimesheetEntry {
    int day = 0;
    QString symbol;
    int hours = 0;
};
// The month's timesheet entries of those persons, by IDN, each ordered by day.
QHash<int, std::vector<TimesheetEntry>> readTimesheetEntries(TDM& dm, int year, int month, const QSet<int>& idns);

// One employee's social-tax sums of the month, for the grouping by accounting group.
struct GroupingRow {
    int idn = 0;
    QString fam, ima, otch;
    QString group; // trimmed GR_BUH; empty when none
    Money gross, insurance, funded, ffoms, tfoms, fss, base2011;
};
// The month's ESN rows of the employer with the person's accounting group, by group then name.
std::vector<GroupingRow> readGroupingRows(TDM& dm, int year, int month, int employer);

} // namespace statements
