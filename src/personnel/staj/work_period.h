#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A period of work in the reporting year with its special conditions, as the pension fund
// receives it, and the arithmetic of the period editor. No SQL, no widgets.
namespace staj {

struct WorkPeriod {
    int number = 0; // NOM_STAJ: from 1 within employee, year and employer; never reused
    QDate begin, end;
    QString terrUsl, osobUsl, itsOsn;
    int itsDop1 = 0; // preferential service: whole months
    int itsDop2 = 0; // … and days
    QString itsDop3, visOsn;
    int visDop1 = 0; // long service: hours
    int visDop2 = 0; // … and minutes
    QString kodSpis, podr, prof;

    bool operator==(const WorkPeriod&) const = default;
};

// What the editor's lists offer.
QStringList specialConditionCodes();  // OSOB_USL
QStringList additionalGrounds();      // ITS_DOP3
QStringList specialListCodes();       // KOD_SPIS
QStringList departments();            // PODR
QStringList professions();            // PROF

inline const QString kStartAfterEnd =
    QStringLiteral("Ошибка: дата начала меньше даты конца периода.\r\nПереопределите ввод.");
inline const QString kDatesMissing = QStringLiteral("Укажите начало и конец периода стажа.");
inline const QString kNoDepartment =
    QStringLiteral("Пропущено значение \"Подразделение\" или \"Профессия\" для льготников!");

// Why the period cannot be kept (a missing date, a start after the end), or nothing.
std::optional<QString> periodRefusal(const WorkPeriod& period);
// The clerk is warned, and may save anyway, when special conditions name no department.
bool lacksDepartment(const WorkPeriod& period);

// Working days of preferential service as whole months and days: a month is 21.2 working days,
// and the months field keeps only what exceeds whole years (320 days: 15 months, shown as 3,
// and 2 days). Counted in tenths of a day, so that 106 days are exactly 5 months.
struct ServiceSpan {
    int months = 0;
    int days = 0;
    bool operator==(const ServiceSpan&) const = default;
};
ServiceSpan preferentialService(int workingDays);

// The reporting periods of the personnel page ("1 полугодие" … "4 квартал") and their first and
// last day in `year`; nothing for any other text.
QStringList reportingPeriods();
std::optional<std::pair<QDate, QDate>> reportingBounds(const QString& period, int year);

// The dates a new period starts with. After an existing period (the end of the last one by
// start date): the next day to the end of the reporting period. For the first one: the
// reporting period's bounds; in 2003 the employers' own starting days instead, ending today.
std::pair<QDate, QDate> newPeriodDates(std::optional<QDate> lastEnd, int year, int employer,
                                       const QString& reportingPeriod, const QDate& today);

} // namespace staj
