/*
 * Reads and writes the sick-leave data of a month, choosing by year between the per-month tables
 * and the ESN table. monthHasStore decides whether a month has anywhere to keep data. readBasis,
 * saveBasis and readYearAccruals build their SQL from that choice. The reads go through dm.Temp
 * and close it afterwards. readName reads PERSONAL in the same way.
 */
#include "payroll/sick_leave/sick_leave_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"

namespace sickleave {

namespace {

// Years up to this one keep their monthly sums in per-month tables.
constexpr int kLastYearOfMonthTables = 2005;

QString monthTable(int year, int month, int employer) {
    // A table name cannot be a bound parameter, so it is built from the numbers and pasted into
    // the SQL text. For example, 2005, 3 and 7 give ESN2005_3_7.
    return checkedName(QStringLiteral("ESN%1_%2_%3").arg(year).arg(month).arg(employer));
}

// A NULL value reads as zero money.
Money money(const fb::Value& v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()); }

const QString kAccrualColumns = QStringLiteral("vsego,boln,pos15,pos3,rod,srok,vihod,dopvih,dogovor");

// Fills the nine kinds in the order of kAccrualColumns, starting at column `first`. The order of
// `fields` must match that list.
MonthAccruals accrualsFrom(int month, const fb::Row& r, size_t first) {
    MonthAccruals a;
    a.month = month;
    Money* const fields[] = {&a.vsego, &a.boln, &a.pos15, &a.pos3, &a.rod,
                             &a.srok,  &a.vihod, &a.dopvih, &a.dogovor};
    for (size_t i = 0; i < std::size(fields); ++i)
        *fields[i] = money(r[first + i]);
    return a;
}

} // namespace

bool monthHasStore(TDM& dm, int year, int month, int employer) {
    return year > kLastYearOfMonthTables || schema::tableExists(dm, monthTable(year, month, employer));
}

std::optional<BasisRow> readBasis(TDM& dm, int idn, int year, int month, int employer) {
    fb::Table rows;
    if (year <= kLastYearOfMonthTables) {
        // Without the month's table there is nothing to select, so no query is run.
        if (!monthHasStore(dm, year, month, employer))
            return std::nullopt;
        rows = dm.Temp.fetchAll(QStringLiteral("select d_b,s_b,vsego from ") + monthTable(year, month, employer) +
                                    QStringLiteral(" where idn=?"),
                                {idn});
    } else {
        rows = dm.Temp.fetchAll(
            QStringLiteral("select d_b,s_b,vsego from esn where idn=? and god=? and mes=? and rabotodat=?"),
            {idn, year, month, employer});
    }
    // Temp is closed on both branches before the fetched rows are looked at.
    dm.Temp.close();
    if (rows.rows.empty())
        return std::nullopt;
    const fb::Row& r = rows.rows[0];
    // Only the first row counts, and a NULL day count gives 0.
    return BasisRow{r[0].isNull() ? 0 : int(r[0].toInt()), money(r[1]), money(r[2])};
}

MonthWrite saveBasis(TDM& dm, int idn, int year, int month, int employer, int days, Money pay) {
    return writeUnlessClosed(dm, {QStringLiteral("esn"), year, month, employer}, [&](UnitOfWork& u) {
        // The per-month table already fixes the year, month and employer, so its row is matched on
        // IDN alone. The ESN table matches on all four key columns.
        if (year <= kLastYearOfMonthTables)
            u.exec(QStringLiteral("update or insert into ") + monthTable(year, month, employer) +
                       QStringLiteral(" (idn,d_b,s_b) values (?,?,?) matching (idn)"),
                   {idn, days, pay.toDouble()});
        else
            u.exec(QStringLiteral("update or insert into esn (idn,god,mes,rabotodat,d_b,s_b) values (?,?,?,?,?,?) "
                                  "matching (idn,god,mes,rabotodat)"),
                   {idn, year, month, employer, days, pay.toDouble()});
    });
}

QList<MonthAccruals> readYearAccruals(TDM& dm, int idn, int year, int employer) {
    QList<MonthAccruals> months;
    if (year <= kLastYearOfMonthTables) {
        // Each month that has a table is queried on its own, and months without a table are
        // skipped. The list therefore comes out in month order, as from ESN.
        for (int m = 1; m <= 12; ++m) {
            if (!monthHasStore(dm, year, m, employer))
                continue;
            const fb::Table rows = dm.Temp.fetchAll(QStringLiteral("select ") + kAccrualColumns +
                                                        QStringLiteral(" from ") + monthTable(year, m, employer) +
                                                        QStringLiteral(" where idn=?"),
                                                    {idn});
            for (const fb::Row& r : rows.rows)
                months.append(accrualsFrom(m, r, 0));
        }
    } else {
        const fb::Table rows = dm.Temp.fetchAll(QStringLiteral("select mes,") + kAccrualColumns +
                                                    QStringLiteral(" from esn where idn=? and god=? and rabotodat=? "
                                                                   "order by mes"),
                                                {idn, year, employer});
        for (const fb::Row& r : rows.rows)
            months.append(accrualsFrom(int(r[0].toInt()), r, 1));
    }
    dm.Temp.close();
    return months;
}

// simplified() collapses the blanks that empty parts leave. For example, a surname and patronymic
// alone give two words with one blank between them.
QString PersonName::full() const { return QStringList{fam, ima, otch}.join(u' ').simplified(); }

PersonName readName(TDM& dm, int idn) {
    const fb::Table rows = dm.Temp.fetchAll(QStringLiteral("select fam,ima,otch from personal where idn=?"), {idn});
    dm.Temp.close();
    if (rows.rows.empty())
        return {};
    const fb::Row& r = rows.rows[0];
    // Only the first row is used.
    return {r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()};
}

} // namespace sickleave
