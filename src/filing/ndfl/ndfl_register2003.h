#pragma once

#include "core/month_flags.h"

#include <QString>

#include <optional>

class TDM;
class PageHost;

// The report of 2003 kept its people in the year's register GNI<year>_<employer>: the employee
// pop-up menu's item "Перенести в ГНИ-2003 (только для отчета 2003!!!)" copies the current
// employee into it with his months of work at the two group employers (TABEL_RAB).
namespace ndfl {

// The insurance number with its separators removed (characters 1–3, 5–7, 9–11 and 13–14 of
// "000-000-000 00"); empty for "N".
QString insuranceDigits(const QString& strNomer);

// Whether the register of the year and employer holds the employee.
bool inRegister2003(TDM& dm, int year, int employer, int idn);

// Copies the employee (PERSONAL, ADRESSES, PASP) into the register with the next NREF, taken inside
// the same unit of work, and stores his month flags in TABEL_RAB, all in one unit. Returns false
// when the unit failed (rolled back, the message of the data module shown).
bool copyToRegister2003(TDM& dm, int year, int employer, int idn, const QString& rab1, const QString& rab2);

// The menu item's dialogue for the current employee: confirmation, the check for a copy already
// made, the two month answers (asked again until valid; Cancel stops), the copy.
void askCopyToRegister2003(PageHost& host, int idn);

void attachRegister2003(PageHost& host);

} // namespace ndfl
