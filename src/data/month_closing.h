#pragma once

#include <QString>

#include <functional>

class TDM;

// Closing a month for editing: OBJ_REVOKE holds one row per table ("esn", "sdelno", "zp_karta",
// "tabel"), year, month and employer, IS_REVOKE 1 closed and 0 open. Closing or opening
// replaces the four rows of the month in one unit of work.
namespace MonthClosing {

// Replaces the month's four rows with rows of IS_REVOKE 1 (closed) or 0. The four rows share one
// IDN, the largest committed one plus 1. Returns whether the unit committed (a failure has been
// shown and logged).
bool writeRows(TDM& dm, int year, int month, int employer, bool closed);

// The menu command "Закрыть" month: asks, then closes the working month of the working year and
// employer and says "Сделано!". `periodText` is what status panel 0 shows for the month.
bool closeMonth(TDM& dm, const QString& periodText);

// Whether an answer to the password prompt is the operation password.
using PasswordCheck = std::function<bool(const QString&)>;

// The menu command "Открыть" month: asks for the operation password (a wrong or cancelled
// answer ends it without a word), asks for confirmation, then opens the month.
bool openMonth(TDM& dm, const QString& periodText, const PasswordCheck& passwordAccepted);

} // namespace MonthClosing
