/*
 * Reads the report's inputs through filing::fetch with positional parameters and turns the rows
 * into plain structs keyed by IDN. The helpers that build column lists let both sources of monthly
 * rows share one decoder (esnMonth) and both sources of work periods share another (periodsOf).
 * Both decoders read by column index, so they depend on the order of the select lists. Monthly
 * rows up to 2005, and the standard periods, come from tables whose names are built from the year,
 * month and employer and are checked for existence first; ESN and STAJ are filtered by year and
 * employer in the query instead.
 */
#include "filing/pfr/pfr_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "data/working_period.h"
#include "filing/filing_reads.h"
#include "taxes/month_pay.h"

#include <QSet>

namespace pfr {

namespace {

// Up to this year the monthly rows live in one table per month and employer.
constexpr int kLastYearOfMonthTables = 2005;

using filing::dateOfNumber;
using filing::dayNumber;
using filing::fetch;
using filing::money;

// A NULL stays empty, so the optional fields of WorkPeriodRow can tell a NULL from a stored zero.
std::optional<int> optionalInt(const fb::Value& v) {
    return v.isNull() ? std::nullopt : std::optional<int>(int(v.toInt()));
}

// The columns after IDN (and MES) that both sources of the monthly rows give, in this order.
QString esnColumns(int year) {
    // Nine columns in all. The last is the contribution-base column for the year, which varies
    // with the year, so the query text is built per call.
    return QStringLiteral("vsego, s14, s12, s11, n2, n3, daysboln, daysnozp, ") +
           checkedName(monthpay::contributionBaseColumn(year));
}

// Each part of a sum on its own: a NULL column adds nothing, instead of making the whole sum
// NULL (and so zero) as "s14+s12+s11" in SQL would.
EsnMonth esnMonth(const fb::Row& r, int first) {
    // first is the index of vsego: 2 for ESN rows, which carry idn and mes before it, and 1 for
    // the month tables, which carry only idn; the next eight positions follow esnColumns' order.
    EsnMonth m;
    m.vsego = money(r[size_t(first)]);
    m.insurance = money(r[size_t(first + 1)]) + money(r[size_t(first + 2)]) + money(r[size_t(first + 3)]);
    m.funded = money(r[size_t(first + 4)]) + money(r[size_t(first + 5)]);
    m.sickDays = int(r[size_t(first + 6)].toInt());
    m.unpaidDays = int(r[size_t(first + 7)].toInt());
    m.base = money(r[size_t(first + 8)]);
    return m;
}

// The two dates come back as day numbers through dayNumber and are turned into dates again by
// periodsOf, which reads these thirteen columns by positions 0 to 12.
QString periodColumns() {
    return QStringLiteral(
               "idn, %1, %2, terr_usl, osob_usl, its_osn, its_dop1, its_dop2, its_dop3, vis_osn, vis_dop1, "
               "vis_dop2, kod_spis")
        .arg(dayNumber(QStringLiteral("date_begin")), dayNumber(QStringLiteral("date_end")));
}

// Rows are appended to their IDN's list in the order the query returns them, so each list keeps
// the ORDER BY on date_begin and nom_staj.
WorkPeriods periodsOf(const fb::Table& t) {
    WorkPeriods all;
    for (const fb::Row& r : t.rows) {
        WorkPeriodRow p;
        p.begin = dateOfNumber(r[1]);
        p.end = dateOfNumber(r[2]);
        p.terrUsl = r[3].toString();
        p.osobUsl = r[4].toString();
        p.itsOsn = r[5].toString();
        p.itsDop1 = optionalInt(r[6]);
        p.itsDop2 = optionalInt(r[7]);
        p.itsDop3 = r[8].toString();
        p.visOsn = r[9].toString();
        p.visDop1 = optionalInt(r[10]);
        p.visDop2 = optionalInt(r[11]);
        p.kodSpis = r[12].toString();
        all[int(r[0].toInt())].append(p);
    }
    return all;
}

} // namespace

// Only the first row is read; an employer with no RABOTODAT row gives nullopt.
std::optional<EmployerCodes> readEmployerCodes(TDM& dm, int employer) {
    const fb::Table t =
        fetch(dm, QStringLiteral("select CODERAION, NUMBER, IDN_ESN from RABOTODAT where IDN=?"), {employer});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    return EmployerCodes{int(r[0].toInt()), int(r[1].toInt()), int(r[2].toInt())};
}

// The settings row is found by the text "TYPE_NALOG=" followed by the number, e.g. idnEsn 3 looks
// up "TYPE_NALOG=3"; no row, or a NULL VAL, gives nullopt.
std::optional<QString> readCategory(TDM& dm, int idnEsn) {
    const fb::Table t = fetch(dm, QStringLiteral("select VAL from SPR_UNIVER where DESCR=?"),
                              {QStringLiteral("TYPE_NALOG=%1").arg(idnEsn)});
    if (t.rows.empty() || t.rows[0][0].isNull())
        return std::nullopt;
    return t.rows[0][0].toString();
}

// The source table and filter come from YearPersons, and the where clause is added only when it
// yields a condition. The left join keeps persons without an address, whose a.idn comes back NULL
// and so sets hasAddress to false.
QList<Employee> readEmployees(TDM& dm, int year, int employer) {
    const YearPersons persons = yearPersons(year, employer);
    const QString condition = persons.condition(QStringLiteral("p"));
    const fb::Table t =
        fetch(dm, QStringLiteral(
                      "select p.idn, p.str_nomer, p.fam, p.ima, p.otch, %1, p.dog_nom, p.dog_vip, p.pol, "
                      "a.idn, a.ad_index, a.ad_pfr from %2 left join adresses a on a.idn=p.idn%3 "
                      "order by p.fam, p.ima, p.otch, p.idn")
                      .arg(dayNumber(QStringLiteral("p.date_roj")), persons.source(QStringLiteral("p")),
                           condition.isEmpty() ? QString() : QStringLiteral(" where ") + condition));
    QList<Employee> list;
    QSet<int> seen;
    for (const fb::Row& r : t.rows) {
        Employee e;
        e.idn = int(r[0].toInt());
        // A second address row of one person would list him twice: the first one serves.
        if (seen.contains(e.idn))
            continue;
        seen.insert(e.idn);
        e.strNomer = r[1].toString();
        e.fam = r[2].toString();
        e.ima = r[3].toString();
        e.otch = r[4].toString();
        e.birth = dateOfNumber(r[5]);
        e.dogNom = r[6].toString();
        e.dogVip = r[7].toString();
        e.pol = r[8].toString();
        e.hasAddress = !r[9].isNull();
        e.adIndex = r[10].toString();
        e.adPfr = r[11].toString();
        list.append(e);
    }
    return list;
}

EsnYear readEsnYear(TDM& dm, int year, int employer) {
    EsnYear rows;
    // After 2005 one query reads the whole year. A month outside 1..12 is dropped, and a second
    // row for the same IDN and month replaces the first.
    if (year > kLastYearOfMonthTables) {
        const fb::Table t = fetch(
            dm,
            QStringLiteral("select idn, mes, %1 from esn where god=? and rabotodat=?").arg(esnColumns(year)),
            {year, employer});
        for (const fb::Row& r : t.rows) {
            const int month = int(r[1].toInt());
            if (month >= 1 && month <= 12)
                rows[int(r[0].toInt())][size_t(month - 1)] = esnMonth(r, 2);
        }
        return rows;
    }
    for (int month = 1; month <= 12; ++month) {
        // The per-month table name joins year, month and employer, e.g. ESN2005_3_7 for March and
        // employer 7.
        const QString table = checkedName(QStringLiteral("ESN%1_%2_%3").arg(year).arg(month).arg(employer));
        if (!schema::tableExists(dm, table))
            continue;
        const fb::Table t = fetch(dm, QStringLiteral("select idn, %1 from %2").arg(esnColumns(year), table));
        for (const fb::Row& r : t.rows)
            rows[int(r[0].toInt())][size_t(month - 1)] = esnMonth(r, 1);
    }
    return rows;
}

// The parameters bind last before first: a period qualifies when it begins on or before the last
// day and ends on or after the first, and a NULL on either side counts as open.
WorkPeriods readWorkPeriods(TDM& dm, int year, int employer, const QDate& first, const QDate& last) {
    return periodsOf(
        fetch(dm,
              QStringLiteral("select %1 from staj where god=? and rab=? and (date_begin is null or date_begin<=?) "
                             "and (date_end is null or date_end>=?) order by idn, date_begin, nom_staj")
                  .arg(periodColumns()),
              {year, employer, last, first}));
}

// No year or employer filter is needed because the table name carries both; a missing table gives
// an empty hash.
WorkPeriods readStandardPeriods(TDM& dm, int year, int employer) {
    const QString table = checkedName(QStringLiteral("STAJ%1_%2").arg(year).arg(employer));
    if (!schema::tableExists(dm, table))
        return {};
    return periodsOf(fetch(
        dm,
        QStringLiteral("select %1 from %2 order by idn, date_begin, nom_staj").arg(periodColumns(), table)));
}

} // namespace pfr
