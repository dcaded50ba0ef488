#pragma once

#include "core/money.h"

#include <QString>

// The arithmetic and texts of the sick-leave basis window, over plain values.
namespace sickleave {

struct BasisRow;

// The pay the window proposes: the month's gross when no basis pay was kept yet and the month
// has a positive gross, else the kept basis pay.
Money proposedPay(const BasisRow& row);

// The window's caption: the first word of the period text (status panel 0) in upper case, ": ",
// the surname, a blank and the initials, "МАРТ: Иванова А. П.".
QString basisCaption(const QString& periodText, const QString& fam, const QString& ima, const QString& otch);

// The basis days the window accepts.
inline constexpr int kMaxBasisDays = 30;

} // namespace sickleave
