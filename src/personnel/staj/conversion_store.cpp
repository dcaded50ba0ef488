/*
 * Holds the SQL of the work-history screens and of the conversion export. Reads go through
 * dm.Temp, which is closed after each fetch once the rows are in the table. Changes go through the
 * caller's UnitOfWork, so an insert or delete and the renumbering and mark clearing after it
 * belong to that one unit. A KORR_STAJ row is identified by UN, while ID numbers it within one
 * employee and organisation. PERSONAL.KORR_STAJ holds "*" for an employee whose periods are
 * complete, and the export reads only those.
 */
#include "personnel/staj/conversion_store.h"

#include "data/TDM.h"

#include <QDate>

namespace staj {

namespace {

// The profession the presets take: that of the latest period at the factory (organisation 3).
constexpr int kFactory = 3;

// Counts the employee's conversion periods left inside the same unit, so the delete just made is
// seen; while any remains, the mark stays.
void clearMarkWhenEmpty(UnitOfWork& unit, int idn) {
    if (unit.scalar(QStringLiteral("select count(*) from KORR_STAJ where IDN=?"), {idn}).toInt() == 0)
        unit.exec(QStringLiteral("update PERSONAL set KORR_STAJ=? where IDN=?"), {QString(), idn});
}

} // namespace

fb::Table oldPeriods(TDM& dm, int idn) {
    fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select s.ID, s.B_DATE, s.E_DATE, o.NAIM as ORG, p.NAIM as PROF, s.DOC_NOM, s.DOC_DATE, "
                       "k.FAM, k.IMA, k.OTCH, k.STR_NOMER from OLD_STAJ s join PERSONAL k on k.IDN=s.IDN "
                       "left join SPR_ORGANIZATION o on o.IDN=s.ORG left join SPR_PROF p on p.IDN=s.PROF "
                       "where s.IDN=? order by s.ID"),
        {idn});
    // The rows are already in `t`, so closing the query loses nothing.
    dm.Temp.close();
    return t;
}

fb::Table conversionPeriods(TDM& dm, int idn) {
    fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select s.*, o.NAIM as ORG1, p.NAIM as PROF1, k.FAM, k.IMA, k.OTCH, k.STR_NOMER "
                       "from KORR_STAJ s join PERSONAL k on k.IDN=s.IDN "
                       "left join SPR_ORGANIZATION o on o.IDN=s.ORG left join SPR_PROF p on p.IDN=s.PROF "
                       "where s.IDN=? order by s.B_DATE, s.UN"),
        {idn});
    dm.Temp.close();
    return t;
}

// The query orders by ID descending, so it takes the organisation's last period in date order
// after renumbering, with UN breaking ties. A missing row, a NULL profession or a profession below
// 1 returns false before any insert. Each preset goes in with ID 1 and is renumbered at once. With
// a period at organisation 5 starting 1995 holding ID 1, the 1993 preset becomes ID 1 and the 1995
// one ID 2.
bool addPresetPeriods(UnitOfWork& unit, int idn, Preset preset) {
    const fb::Table latest = unit.select(
        QStringLiteral("select first 1 PROF from KORR_STAJ where IDN=? and ORG=? order by ID desc, UN desc"),
        {idn, kFactory});
    if (latest.rows.empty() || latest.rows[0][0].isNull() || latest.rows[0][0].toInt() < 1)
        return false;
    const int prof = int(latest.rows[0][0].toInt());
    const struct {
        Preset which;
        int org;
        QDate begin, end;
    } presets[] = {{Preset::First, 5, QDate(1993, 1, 1), QDate(2000, 3, 14)},
                   {Preset::Second, 1, QDate(2000, 3, 15), QDate(2001, 12, 31)}};
    for (const auto& p : presets) {
        if (preset != p.which && preset != Preset::Both)
            continue;
        // UN is the table's identity: the database gives it.
        unit.exec(QStringLiteral("insert into KORR_STAJ (IDN, ID, ORG, PROF, VIDDE, B_DATE, E_DATE) "
                                 "values (?, 1, ?, ?, ?, ?, ?)"),
                  {idn, p.org, prof, QStringLiteral("РАБОТА"), p.begin, p.end});
        renumberConversion(unit, idn, p.org);
    }
    return true;
}

// Numbers from 1 by start date, and by UN among equal dates; each row gets its own update.
void renumberConversion(UnitOfWork& unit, int idn, int org) {
    const fb::Table rows = unit.select(
        QStringLiteral("select UN from KORR_STAJ where IDN=? and ORG=? order by B_DATE, UN"), {idn, org});
    int n = 0;
    for (const fb::Row& row : rows.rows)
        unit.exec(QStringLiteral("update KORR_STAJ set ID=? where UN=?"), {++n, row[0]});
}

void removeOldPeriod(UnitOfWork& unit, int idn, int id) {
    unit.exec(QStringLiteral("delete from OLD_STAJ where IDN=? and ID=?"), {idn, id});
    clearMarkWhenEmpty(unit, idn);
}

// IDN and ORG are read before the delete, because the renumbering and the mark check need them
// once the row is gone. An unknown UN changes nothing.
void removeConversionPeriod(UnitOfWork& unit, int un) {
    const fb::Table row = unit.select(QStringLiteral("select IDN, ORG from KORR_STAJ where UN=?"), {un});
    if (row.rows.empty())
        return;
    const int idn = int(row.rows[0][0].toInt());
    unit.exec(QStringLiteral("delete from KORR_STAJ where UN=?"), {un});
    renumberConversion(unit, idn, int(row.rows[0][1].toInt()));
    clearMarkWhenEmpty(unit, idn);
}

// Counts every marked employee in PERSONAL, with no filter by year or employer.
int completedEmployees(TDM& dm) {
    const int n = int(dm.Temp.scalar(QStringLiteral("select count(*) from PERSONAL where KORR_STAJ=?"),
                                     {QStringLiteral("*")})
                          .toInt());
    dm.Temp.close();
    return n;
}

} // namespace staj

#include "data/schema.h"
#include "data/sql_names.h"

namespace staj {

// The month column is RAB followed by the employer's IDN. Without it in TABEL_RAB, the source
// returns with only the employer's row, and employees, periods and incomplete stay empty.
ConversionSource loadConversionSource(TDM& dm, int year, int employer) {
    ConversionSource source;
    source.employer = dm.Temp.fetchAll(QStringLiteral("select NAIM_FULL, NAIM_SHORT, INN, KPP, PFR, ADRESS, DOLG_RUK, "
                                                      "FIO_RUK, FIO_BUH from RABOTODAT where IDN=?"),
                                       {employer});
    dm.Temp.close();
    const QString months = checkedName(QStringLiteral("RAB") + QString::number(employer));
    if (!schema::columnExists(dm, QStringLiteral("TABEL_RAB"), months))
        return source;
    // The employer's people of the year: a "1" in any month of its column.
    const QString people = QStringLiteral("k.KORR_STAJ=? and exists (select * from TABEL_RAB t where t.IDN=k.IDN "
                                          "and t.GOD=? and t.%1 like ?)")
                               .arg(months);
    // These fill the three placeholders of `people` in order: the "*" mark, the year as text for
    // GOD, and the pattern "%1%", which matches any month text holding a 1. Each query uses
    // `people` once, so the same parameters fit all three.
    const fb::Params params{QStringLiteral("*"), QString::number(year), QStringLiteral("%1%")};
    // The inner joins drop anyone without a passport or an address row; the last query finds those
    // people.
    source.employees = dm.Temp.fetchAll(
        QStringLiteral("select k.IDN, k.FAM, k.IMA, k.OTCH, k.STR_NOMER, k.INN, k.DATE_ROJ, p.P_SERIA, p.P_NOMER, "
                       "a.AD_PFR, k.MESTO, k.POL from PERSONAL k join PASP p on p.IDN=k.IDN "
                       "join ADRESSES a on a.IDN=k.IDN where %1 order by k.IDN")
            .arg(people),
        params);
    dm.Temp.close();
    // Only PERSONAL is joined here, so periods of people without passport or address rows are read
    // as well.
    source.periods = dm.Temp.fetchAll(
        QStringLiteral("select s.IDN, s.ID, s.B_DATE, s.E_DATE, o.NAIM as ORG_NAME, p.NAIM as PROF_NAME, s.VIDDE, "
                       "s.TERR, s.KOEF, s.TRUD, s.STOSN, s.STDOP0, s.STDOP1, s.STDOP2, s.STDOP3, s.VSOSN, s.VSDOP1, "
                       "s.VSDOP2, s.VSDOP3, s.KPOS from KORR_STAJ s join PERSONAL k on k.IDN=s.IDN "
                       "left join SPR_ORGANIZATION o on o.IDN=s.ORG left join SPR_PROF p on p.IDN=s.PROF "
                       "where %1 order by s.IDN, s.B_DATE, s.UN")
            .arg(people),
        params);
    dm.Temp.close();
    // HAS_PASP and HAS_ADR are 1 or 0 for each person, telling which of the two rows is missing.
    source.incomplete = dm.Temp.fetchAll(
        QStringLiteral("select k.IDN, k.FAM, k.IMA, k.OTCH, "
                       "case when exists (select * from PASP p where p.IDN=k.IDN) then 1 else 0 end as HAS_PASP, "
                       "case when exists (select * from ADRESSES a where a.IDN=k.IDN) then 1 else 0 end as HAS_ADR "
                       "from PERSONAL k where %1 and (not exists (select * from PASP p where p.IDN=k.IDN) "
                       "or not exists (select * from ADRESSES a where a.IDN=k.IDN)) order by k.IDN")
            .arg(people),
        params);
    dm.Temp.close();
    return source;
}

} // namespace staj
