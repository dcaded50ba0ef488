#pragma once

#include "data/fb/query.h"
#include "personnel/staj/work_period.h"

#include <vector>

class TDM;
class UnitOfWork;

// The SQL of the work periods of one employee in a working year of one employer. From 2003 on
// they are rows of STAJ carrying the year and employer; earlier years keep a table of their own,
// STAJ<year>, which the list, additions, changes and deletions all use, keyed by IDN and period
// number.
namespace staj {

struct PeriodScope {
    int idn = 0;
    int year = 0;
    int employer = 0;
};

// The table the year's periods live in: STAJ, or the year's own table before 2003.
QString periodTableOf(int year);
// Creates the year's own table when the database has not got it yet (DDL in a unit of its own,
// so before any unit that writes periods). Nothing to do from 2003 on. Throws on failure.
void preparePeriods(TDM& dm, int year);

// The periods in start-date order: NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL, OSOB_USL, ITS_OSN,
// ITS_DOP1, ITS_DOP2, ITS_DOP3, VIS_OSN, VIS_DOP1, VIS_DOP2, KOD_SPIS, PODR, PROF.
fb::Table loadPeriods(TDM& dm, const PeriodScope& scope);
WorkPeriod periodAt(const fb::Table& periods, int row);

// Each throws std::invalid_argument for a period periodRefusal() refuses, so no caller can store
// a start after the end. addPeriod returns the number it gave: the largest of the scope plus 1,
// read inside the unit, so a period dated before the others still gets a number of its own.
int addPeriod(UnitOfWork& unit, const PeriodScope& scope, const WorkPeriod& period);
// Changes the period with period.number; in 2002 also the person's preferential months LGOT02.
void changePeriod(UnitOfWork& unit, const PeriodScope& scope, const WorkPeriod& period);
void removePeriod(UnitOfWork& unit, const PeriodScope& scope, int number);

// The twelve "0"/"1" month flags of 2002 with the months the period touches set to `on`; other
// months keep their flag ("0" when there was none).
QString monthFlagsWithPeriod(const QString& flags, const QDate& begin, const QDate& end, bool on);

} // namespace staj

namespace staj {
// "Фамилия Имя Отчество" of the employee, each part trimmed.
QString employeeName(TDM& dm, int idn);
} // namespace staj
