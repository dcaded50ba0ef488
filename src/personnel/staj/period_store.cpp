/*
 * Stores, lists, changes and removes the work periods of one employee's scope, and keeps the 2002
 * preferential-month flags in step with them. periodTableOf and scopeWhere together pick the table
 * and condition: years before 2003 use a table of their own keyed only by IDN, later years filter
 * the shared table by IDN, year and employer. Writes go through a caller's UnitOfWork, and each
 * checks the period with periodRefusal first. Reads use dm.Temp and close it straight after
 * fetching. preparePeriods must run before any unit that writes a pre-2003 year, because the
 * per-year table may not exist yet.
 */
#include "personnel/staj/period_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"

#include <stdexcept>

namespace staj {

namespace {

// Boundary between per-year tables and the shared table: 2002 and earlier use their own table, and
// 2003 onwards use STAJ.
constexpr int kFirstSharedYear = 2003;

// The column order here is the one periodAt reads by index, 0 for NOM_STAJ through 14 for PROF, so
// the two must change together.
const QString kColumns = QStringLiteral(
    "NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL, OSOB_USL, ITS_OSN, ITS_DOP1, ITS_DOP2, ITS_DOP3, VIS_OSN, "
    "VIS_DOP1, VIS_DOP2, KOD_SPIS, PODR, PROF");

// The condition that picks the scope's rows, and its parameters.
struct Where {
    QString sql;
    fb::Params params;
};

// The per-year tables hold a single year, so IDN alone picks the rows; the shared table also needs
// year and employer. For example, scope {idn 7, year 2004, employer 2} gives "IDN=? and GOD=? and
// RAB=?" with {7, 2004, 2}.
Where scopeWhere(const PeriodScope& scope) {
    if (scope.year < kFirstSharedYear)
        return {QStringLiteral("IDN=?"), {scope.idn}};
    return {QStringLiteral("IDN=? and GOD=? and RAB=?"), {scope.idn, scope.year, scope.employer}};
}

void refuseUnsound(const WorkPeriod& period) {
    if (const auto why = periodRefusal(period))
        throw std::invalid_argument(why->toStdString());
}

// The 14 values in kColumns order without NOM_STAJ, matching both the insert's and the update's
// placeholder order; PODR and PROF are stored trimmed.
fb::Params valuesOf(const WorkPeriod& p) {
    return {p.begin,   p.end,     p.terrUsl, p.osobUsl, p.itsOsn,         p.itsDop1,        p.itsDop2,
            p.itsDop3, p.visOsn,  p.visDop1, p.visDop2, p.kodSpis,        p.podr.trimmed(), p.prof.trimmed()};
}

void append(fb::Params& to, const fb::Params& more) { to.insert(to.end(), more.begin(), more.end()); }

} // namespace

QString periodTableOf(int year) {
    // For example, 2001 gives checkedName("STAJ2001") and 2005 gives "STAJ".
    return year < kFirstSharedYear ? checkedName(QStringLiteral("STAJ") + QString::number(year))
                                   : QStringLiteral("STAJ");
}

void preparePeriods(TDM& dm, int year) {
    if (year < kFirstSharedYear)
        schema::ensurePeriodTable(dm, QStringLiteral("STAJ{YEAR}"), year);
}

fb::Table loadPeriods(TDM& dm, const PeriodScope& scope) {
    const Where where = scopeWhere(scope);
    // Sorted by start date, and by number among equal starts, so the row index the caller passes
    // to periodAt is stable for one fetch.
    fb::Table t = dm.Temp.fetchAll(QStringLiteral("select %1 from %2 where %3 order by DATE_BEGIN, NOM_STAJ")
                                       .arg(kColumns, periodTableOf(scope.year), where.sql),
                                   where.params);
    dm.Temp.close();
    return t;
}

WorkPeriod periodAt(const fb::Table& periods, int row) {
    // at() throws std::out_of_range for a row outside the table; a null date becomes an invalid
    // QDate.
    const fb::Row& r = periods.rows.at(size_t(row));
    WorkPeriod p;
    p.number = int(r[0].toInt());
    p.begin = r[1].isNull() ? QDate() : r[1].toDate();
    p.end = r[2].isNull() ? QDate() : r[2].toDate();
    p.terrUsl = r[3].toString();
    p.osobUsl = r[4].toString();
    p.itsOsn = r[5].toString();
    p.itsDop1 = int(r[6].toInt());
    p.itsDop2 = int(r[7].toInt());
    p.itsDop3 = r[8].toString();
    p.visOsn = r[9].toString();
    p.visDop1 = int(r[10].toInt());
    p.visDop2 = int(r[11].toInt());
    p.kodSpis = r[12].toString();
    p.podr = r[13].toString();
    p.prof = r[14].toString();
    return p;
}

int addPeriod(UnitOfWork& unit, const PeriodScope& scope, const WorkPeriod& period) {
    refuseUnsound(period);
    const QString table = periodTableOf(scope.year);
    const Where where = scopeWhere(scope);
    // The maximum is read within the same unit, so numbers already in the scope count. With 1, 2
    // and 5 present the new period gets 6, whatever its dates.
    const int number =
        int(unit.scalar(QStringLiteral("select max(NOM_STAJ) from %1 where %2").arg(table, where.sql), where.params)
                .toInt()) +
        1;
    // Parameter order is IDN, NOM_STAJ, the 14 values, then GOD and RAB: 18 values for the 18
    // placeholders.
    fb::Params params{scope.idn, number};
    append(params, valuesOf(period));
    append(params, {scope.year, scope.employer});
    unit.exec(QStringLiteral("insert into %1 (IDN, NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL, OSOB_USL, ITS_OSN, "
                             "ITS_DOP1, ITS_DOP2, ITS_DOP3, VIS_OSN, VIS_DOP1, VIS_DOP2, KOD_SPIS, PODR, PROF, GOD, "
                             "RAB) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                  .arg(table),
              params);
    return number;
}

void changePeriod(UnitOfWork& unit, const PeriodScope& scope, const WorkPeriod& period) {
    refuseUnsound(period);
    const Where where = scopeWhere(scope);
    fb::Params params = valuesOf(period);
    append(params, where.params);
    params.push_back(period.number);
    unit.exec(QStringLiteral("update %1 set DATE_BEGIN=?, DATE_END=?, TERR_USL=?, OSOB_USL=?, ITS_OSN=?, "
                             "ITS_DOP1=?, ITS_DOP2=?, ITS_DOP3=?, VIS_OSN=?, VIS_DOP1=?, VIS_DOP2=?, KOD_SPIS=?, "
                             "PODR=?, PROF=? where %2 and NOM_STAJ=?")
                  .arg(periodTableOf(scope.year), where.sql),
              params);
    // Only for 2002: months the period touches are marked in PERSONAL.LGOT02, set to "1" when the
    // period has special conditions and to "0" otherwise. The flags are read and written inside
    // the same unit as the period update.
    if (scope.year == 2002) {
        const QString flags =
            unit.scalar(QStringLiteral("select LGOT02 from PERSONAL where IDN=?"), {scope.idn}).toString();
        unit.exec(QStringLiteral("update PERSONAL set LGOT02=? where IDN=?"),
                  {monthFlagsWithPeriod(flags, period.begin, period.end, !period.osobUsl.trimmed().isEmpty()),
                   scope.idn});
    }
}

void removePeriod(UnitOfWork& unit, const PeriodScope& scope, int number) {
    const Where where = scopeWhere(scope);
    fb::Params params = where.params;
    params.push_back(number);
    unit.exec(QStringLiteral("delete from %1 where %2 and NOM_STAJ=?").arg(periodTableOf(scope.year), where.sql),
              params);
}

QString monthFlagsWithPeriod(const QString& flags, const QDate& begin, const QDate& end, bool on) {
    // Keeps at most 12 characters and turns anything other than "1" into "0"; the string is then
    // padded with "0" to exactly 12 characters.
    QString result = flags.left(12);
    for (QChar& c : result)
        if (c != u'1')
            c = u'0';
    result = result.leftJustified(12, u'0');
    const QDate yearStart(2002, 1, 1), yearEnd(2002, 12, 31);
    // The period is clipped to 2002. For example, flags "1x1" with a period of 2001-11-01 to
    // 2002-03-15 and on=true become "101" padded to "101000000000", and then months 1 to 3 are
    // set, giving "111000000000".
    const QDate from = std::max(begin, yearStart), to = std::min(end, yearEnd);
    // The from <= to test stops the loop when the period lies wholly outside 2002, so the flags
    // are left as they were.
    for (int m = from.month(); from <= to && m <= to.month(); ++m)
        result[m - 1] = on ? u'1' : u'0';
    return result;
}

} // namespace staj

namespace staj {
QString employeeName(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select FAM, IMA, OTCH from PERSONAL where IDN=?"), {idn});
    dm.Temp.close();
    // No employee row gives an empty name, not a string of spaces.
    if (t.rows.empty())
        return {};
    const fb::Row& r = t.rows[0];
    return r[0].toString().trimmed() + u' ' + r[1].toString().trimmed() + u' ' + r[2].toString().trimmed();
}
} // namespace staj
