#pragma once

#include <QStringList>

class TDM;

// The entries of the brigade list of the piece-work page: "Все, # 0", then "<name>, # <IDN>"
// for every brigade that employees of the year's view belong to, in brigade order. The number
// after "# " is what the page filters by. Needs the per-year view of the year and employer.
QStringList FillBrigadeList(TDM& dm, int year, int employer);
