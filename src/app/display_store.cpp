/*
 * Reads the figures the display pages show for one person, with the year and employer taken from
 * session() at each call. Most queries choose their tables by year: yearly tables filtered by god
 * and rabotodat after 2005, one table per month named by monthlyTable for 2003–2005, and other
 * named tables in some earlier cases. A monthly table that does not exist counts as an empty
 * month, found either by catching fb::DbError or by asking schema::tableExists first. Results come
 * back as plain values or rows of strings ready for the lists.
 */
#include "app/display_store.h"

#include "core/session.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "data/working_period.h"

namespace display {

namespace {

// Read from session() on every call, so a change of working year or employer applies to the next
// query.
QString year() { return session().CurrYear; }
int org() { return session().CurrOrg; }
int yearNumber() { return session().CurrYear.toInt(); }

// Monthly tables of the years 2003–2005 are named after the year, month and employer.
QString monthlyTable(const QString& stem, int month) {
    // Stem "esn", year "2004", month 3 and employer 7 give esn2004_3_7. The name goes through
    // checkedName because a table name is pasted into SQL text and cannot be a bound parameter.
    return checkedName(stem + year() + u'_' + QString::number(month) + u'_' + QString::number(org()));
}

// The persons of the working year as the lists read them: "from <source> p where <condition>"
// with `extra` added to the condition.
QString fromYearPersons(const QString& extra) {
    // The flag's condition is added only when the flag is set, and extra is joined after it with
    // "and". With no flag and extra "p.idn=?" the result is " from <table> p where p.idn=?". With
    // neither, there is no where clause.
    const YearPersons persons = yearPersons(yearNumber(), org());
    QStringList conditions;
    if (!persons.flag.isEmpty())
        conditions << persons.condition(QStringLiteral("p"));
    if (!extra.isEmpty())
        conditions << extra;
    return QStringLiteral(" from ") + persons.table + QStringLiteral(" p") +
           (conditions.isEmpty() ? QString() : QStringLiteral(" where ") + conditions.join(QStringLiteral(" and ")));
}

} // namespace

// Always two decimals: 1234.5 shows as "1234.50 р.".
QString roubles(double amount) { return QString::number(amount, 'f', 2) + QStringLiteral(" р."); }

// True when zp_karta holds at least one row for the person in the working year and employer. The
// selected column itself is not used.
bool hasCardRows(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select sdelno from zp_karta where idn=? and god=? and rabotodat=? order by mes"),
        {idn, yearNumber(), org()});
    return !t.rows.empty();
}

QString brigadeName(TDM& dm, const fb::Value& brigade) {
    // A null brigade gives an empty name without a query.
    if (brigade.isNull())
        return {};
    return dm.Temp.scalar(QStringLiteral("select naim from spr_brig where idn=?"), {brigade.toInt()}).toString().trimmed();
}

// Index 0 is January, and a month with no row stays empty rather than 0. Before 2003 all twelve
// stay empty.
std::array<std::optional<double>, 12> monthTotals(TDM& dm, int idn) {
    std::array<std::optional<double>, 12> result;
    if (yearNumber() > 2005) {
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select vsego, MES from esn where idn=? and god=? and rabotodat=? order by mes"),
            {idn, yearNumber(), org()});
        for (const fb::Row& row : t.rows) {
            const qint64 m = row[1].toInt();
            // Rows whose month lies outside 1–12 are skipped instead of indexing past the array.
            if (m >= 1 && m <= 12)
                result[size_t(m - 1)] = row[0].toDouble();
        }
        return result;
    }
    if (yearNumber() > 2002) {
        for (int m = 1; m <= 12; ++m) {
            // Each month has its own try, so one missing table leaves only that month empty while
            // the rest are still read.
            try {
                const fb::Table t =
                    dm.Temp.fetchAll(QStringLiteral("select vsego from %1 where idn=?").arg(monthlyTable(QStringLiteral("esn"), m)),
                                     {idn});
                // Only the first row is used if a monthly table holds several for the person.
                if (!t.rows.empty())
                    result[size_t(m - 1)] = t.rows.front()[0].toDouble();
            } catch (const fb::DbError&) {
                // A month whose table was never created has no row.
            }
        }
    }
    return result;
}

// Maps the half-year and quarter names to first and last month. Any other text gives {0, -1}, an
// empty range, so pensionContributions runs no query and returns zeros.
std::pair<int, int> periodMonths(const QString& text) {
    if (text == u"1 полугодие")
        return {1, 6};
    if (text == u"2 полугодие")
        return {7, 12};
    if (text == u"1 квартал")
        return {1, 3};
    if (text == u"2 квартал")
        return {4, 6};
    if (text == u"3 квартал")
        return {7, 9};
    if (text == u"4 квартал")
        return {10, 12};
    return {0, -1};
}

// Loops over first..last inclusive, adding s14 plus s12 into the first sum and n2 into the second.
// {4, 6} runs three queries.
std::pair<double, double> pensionContributions(TDM& dm, int idn, int first, int last) {
    double insurance = 0, funded = 0;
    for (int m = first; m <= last; ++m) {
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select s14,s12,n2 from esn where idn=? and god=? and mes=? and rabotodat=?"),
            {idn, yearNumber(), m, org()});
        for (const fb::Row& row : t.rows) {
            insurance += row[0].toDouble() + row[1].toDouble();
            funded += row[2].toDouble();
        }
    }
    return {insurance, funded};
}

// Unlike monthTotals, no year check: all twelve monthly ndfl tables are always tried, relying on
// the error for years that have none. The leading true marks a month that had a row.
std::array<NdflMonth, 12> ndflMonths(TDM& dm, int idn) {
    std::array<NdflMonth, 12> result;
    for (int m = 1; m <= 12; ++m) {
        try {
            const fb::Table t = dm.Temp.fetchAll(
                QStringLiteral("select vsego,v_ruki from %1 where idn=?").arg(monthlyTable(QStringLiteral("ndfl"), m)), {idn});
            if (!t.rows.empty())
                result[size_t(m - 1)] = {true, t.rows.front()[0].toDouble(), t.rows.front()[1].toDouble()};
        } catch (const fb::DbError&) {
            // Years after 2005 keep no monthly tables: the month shows as empty.
        }
    }
    return result;
}

std::vector<QStringList> offences(TDM& dm, int idn) {
    std::vector<QStringList> rows;
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select data,narush,sank from ur_nar where idn=? order by data"), {idn});
    // The date is indented by two spaces and shown as dd.MM.yyyy, followed by the two trimmed text
    // columns.
    for (const fb::Row& row : t.rows)
        rows.push_back({QStringLiteral("  ") + row[0].toDate().toString(QStringLiteral("dd.MM.yyyy")),
                        row[1].toString().trimmed(), row[2].toString().trimmed()});
    return rows;
}

// The description is trimmed before comparing, so it must match the stored text apart from
// surrounding blanks. No match gives nullopt; several give the first row's sum.
std::optional<double> bankPayment(TDM& dm, int idn, const QDate& date, const QString& description) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select summa from sberbank where idn=? and data=? and rabotodat=? and opisanie=?"),
        {idn, date, org(), description.trimmed()});
    if (t.rows.empty())
        return std::nullopt;
    return t.rows.front()[0].toDouble();
}

std::vector<QStringList> workPeriods(TDM& dm, int idn, int periodItem) {
    // Rows follow periodMonths' order: two half-years, then four quarters. Each bound is completed
    // with the year, so item 3 in "2004" gives 01-apr-2004 to 30-jun-2004.
    static const char* const bounds[6][2] = {{"01-jan-", "30-jun-"}, {"01-jul-", "31-dec-"}, {"01-jan-", "31-mar-"},
                                             {"01-apr-", "30-jun-"}, {"01-jul-", "30-sep-"}, {"01-oct-", "31-dec-"}};
    // Out-of-range items are clamped: -1 reads as the first half-year and 9 as the fourth quarter.
    const int item = qBound(0, periodItem, 5);
    const QString from = QString::fromLatin1(bounds[item][0]) + year();
    const QString to = QString::fromLatin1(bounds[item][1]) + year();
    fb::Table t;
    // Only periods lying wholly inside the range are listed. One starting before its first day or
    // ending after its last is left out.
    if (yearNumber() < 2003)
        t = dm.Temp.fetchAll(QStringLiteral("select date_begin, date_end, osob_usl from %1 where idn=? "
                                            "and date_begin>=? and date_end<=? order by date_begin")
                                 .arg(checkedName(QStringLiteral("staj") + year())),
                             {idn, from, to});
    else
        t = dm.Temp.fetchAll(QStringLiteral("select date_begin, date_end, ITS_DOP3 from staj where idn=? and god=? "
                                            "and rab=? and date_begin>=? and date_end<=? order by date_begin"),
                             {idn, yearNumber(), org(), from, to});
    std::vector<QStringList> rows;
    for (const fb::Row& row : t.rows)
        rows.push_back({row[0].toDate().toString(QStringLiteral("dd.MM.yyyy")),
                        row[1].toDate().toString(QStringLiteral("dd.MM.yyyy")), row[2].toString().trimmed()});
    // With no period found, the person's contract number and date follow a header row. An empty
    // contract number leaves the list empty.
    if (!rows.empty())
        return rows;
    // No periods: the work contract, when there is one.
    const fb::Table contract =
        dm.Temp.fetchAll(QStringLiteral("select p.dog_nom, p.dog_date, p.dog_vip") + fromYearPersons(QStringLiteral("p.idn=?")),
                         {idn});
    if (!contract.rows.empty() && !contract.rows.front()[0].toString().trimmed().isEmpty()) {
        rows.push_back({QStringLiteral("дог №"), QStringLiteral("дата дог."), QString()});
        rows.push_back({contract.rows.front()[0].toString().trimmed(), contract.rows.front()[1].toString().trimmed(),
                        QString()});
    }
    return rows;
}

QString monthFlags(TDM& dm, int idn) {
    // The column rab<employer> is built into the SQL, so each employer reads its own column of
    // tabel_rab.
    return dm.Temp
        .scalar(QStringLiteral("select %1 from tabel_rab where idn=? and god=?")
                    .arg(checkedName(QStringLiteral("rab") + QString::number(org()))),
                {idn, year()})
        .toString()
        .trimmed();
}

// Before 2005 nothing is read and every field keeps its default. Aggregates without group by
// always return one row, so front() has a row even when nothing matches.
IncomeTaxYear incomeTaxYear(TDM& dm, int idn) {
    IncomeTaxYear r;
    if (yearNumber() > 2005) {
        fb::Table t = dm.Temp.fetchAll(QStringLiteral("select sum(sumnac),sum(nalud), sum(ud_real) from nd_doxn "
                                                      "where idn=? and god=? and rabotodat=?"),
                                       {idn, yearNumber(), org()});
        r.income = t.rows.front()[0].toDouble();
        r.tax = t.rows.front()[1].toDouble();
        t = dm.Temp.fetchAll(
            QStringLiteral("select sum(vicnp),sum(kol101) from nd_lgot where idn=? and god=? and rabotodat=?"),
            {idn, yearNumber(), org()});
        // Income less sum(vicnp) and 600 for each unit of kol101. Income 100000, vicnp 3000 and
        // kol101 12 give 100000 − 3000 − 7200 = 89800.
        r.taxable = r.income - t.rows.front()[0].toDouble() - 600.0 * t.rows.front()[1].toDouble();
    } else if (yearNumber() == 2005) {
        const fb::Table t = dm.Temp.fetchAll(
            QStringLiteral("select sum(sumnac), sum(nalud) from nd_doxn where idn=? and god=?"), {idn, yearNumber()});
        r.income = t.rows.front()[0].toDouble();
        r.tax = t.rows.front()[1].toDouble();
    }
    return r;
}

// Before 2005 only the count of persons marked gni="X" is given, followed by a bare slash. For
// 2005, persons with any nd_doxn row are counted against all persons of the year. Later years
// return an empty string.
QString filledCounter(TDM& dm) {
    if (yearNumber() < 2005) {
        // Before 2004 the personnel list reads the employer's own table of persons.
        const QString from = yearNumber() > 2003
                                 ? fromYearPersons(QStringLiteral("p.gni=\"X\""))
                                 : QStringLiteral(" from ") + checkedName(QStringLiteral("personal") + QString::number(org())) +
                                       QStringLiteral(" p where p.gni=\"X\"");
        const qint64 count = dm.Temp.scalar(QStringLiteral("select count(p.idn)") + from).toInt();
        return QStringLiteral("Заполнено: ") + QString::number(count) + u'/';
    }
    if (yearNumber() == 2005) {
        // The distinct idn rows are fetched and counted here rather than in SQL.
        const qint64 filled = qint64(dm.Temp
                                         .fetchAll(QStringLiteral("select distinct idn from nd_doxn where god=? and rabotodat=?"),
                                                   {yearNumber(), org()})
                                         .rows.size());
        const qint64 all = dm.Temp.scalar(QStringLiteral("select count(p.idn)") + fromYearPersons({})).toInt();
        return QStringLiteral("Заполнено: ") + QString::number(filled) + u'/' + QString::number(all);
    }
    return {};
}

// Insurance adds s14, s12 and s11; funded adds n2 and n3.
PensionSums pensionYearSums(TDM& dm, int idn) {
    PensionSums sums;
    const auto add = [&sums](const fb::Table& t) {
        for (const fb::Row& row : t.rows) {
            sums.insurance += row[0].toDouble();
            sums.funded += row[1].toDouble();
        }
    };
    // A column left empty adds nothing, as on the page beside the list.
    const QString columns = QStringLiteral("select coalesce(s14,0)+coalesce(s12,0)+coalesce(s11,0), "
                                           "coalesce(n2,0)+coalesce(n3,0) from ");
    if (yearNumber() > 2005) {
        add(dm.Temp.fetchAll(columns + QStringLiteral("esn where idn=? and god=? and rabotodat=?"), {idn, yearNumber(), org()}));
        return sums;
    }
    // Unlike monthTotals, this loop runs for every year up to 2005, earlier ones included. Absence
    // is checked with schema::tableExists rather than by catching DbError.
    for (int m = 1; m <= 12; ++m) {
        // A month whose table was never made has nothing to add.
        const QString table = monthlyTable(QStringLiteral("esn"), m);
        if (schema::tableExists(dm, table))
            add(dm.Temp.fetchAll(columns + table + QStringLiteral(" where idn=?"), {idn}));
    }
    return sums;
}

} // namespace display
