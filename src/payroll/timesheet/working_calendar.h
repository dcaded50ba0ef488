#pragma once

#include "app/page_helpers.h"

#include <QString>

class TDM;

// The working calendar's editor, behind the speed button "Рабочий календарь" of the piece-work
// page: an input box with the working month's number of working days, stored on OK.
namespace timesheet {

inline const QString kWorkingDaysCaption = QStringLiteral("Введите кол-во раб. дней:");
// What follows the failure message when the answer is not a number of working days.
inline const QString kWorkingDaysInputHint = QStringLiteral("  может быть - ошибка ввода цифр.");
using ::kChooseMonthFirst;

// Asks for the number of working days of `month` of `year` (the stored number as the default;
// `periodText` is the working period as the status bar shows it) and stores the answer: "Сделано!"
// when done. An answer that is not a whole number from 0 to the days of the month rolls back and
// says so. Cancel changes nothing. Returns whether a number was stored.
bool editWorkingCalendar(TDM& dm, int year, int month, const QString& periodText);

} // namespace timesheet
