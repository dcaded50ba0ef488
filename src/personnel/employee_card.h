#pragma once

#include "core/month_flags.h"
#include "personnel/employee_store.h"

#include <QDate>
#include <QString>

#include <array>

// The rules of the employee card that need neither a window nor the database.

// The sex a patronymic tells: one ending in "а" (a daughter's: "-овна", "-ична") is a woman's,
// any other a man's. An empty patronymic tells nothing and keeps `current`.
QString sexFromPatronymic(const QString& otch, const QString& current);

// The age group the card stores (TYPE_NALOG). A person born too late for any group is put in
// group "1" while being added; a correction stores "0" and tells the user (`undetermined`).
struct CardAgeGroup {
    QString group;
    bool undetermined = false;
};
CardAgeGroup cardAgeGroup(const QString& pol, const QDate& dateRoj, bool adding);

// The insurance number as the mask shows it ("ddd-ddd-ddd dd", blanks where nothing is typed):
// true when check digits were typed and differ from those the nine digits call for. A number
// typed without its check digits is not refused here.
bool insuranceCheckFails(const QString& typed);

// The INN field when the card leaves it.
enum class InnEntry {
    Empty,      // nothing, or only the prefilled region prefix: the field is cleared
    Valid,      // twelve digits with the right check digits
    TooShort,   // fewer than twelve characters
    WrongCheck, // the check digits do not match
};
InnEntry checkInnEntry(const QString& typed);

// What the INN field holds when entered empty: the region's prefix, the rest left for typing.
inline const QString kInnPrefix = QStringLiteral("372200");

// Dependants per month after a count was entered for `month` (1..12): the count holds from that
// month to the end of the year. An entry that is not one digit counts as 0.
QString dependantsFrom(const QString& dependants, int month, const QString& count);

// How the base log describes a person added, corrected or carried: the names and the date of
// birth each followed by a blank, then INN, insurance number, disability months and contract.
QString personDescription(const NewEmployee& p);
