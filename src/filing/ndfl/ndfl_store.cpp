/*
 * Reads what the income-tax reports need with set-based queries filtered by year and employer, and
 * optionally by one IDN. Dates are stored as day numbers, converted in SQL through dayNumber and
 * back through dateOfNumber. Income and deduction rows are grouped into hashes by IDN.
 * countColumns fixes the order of ND_LGOT's count columns, which is shared by readDeductions'
 * select list, the counts array and DeductionRow::count.
 */
#include "filing/ndfl/ndfl_store.h"

#include "data/TDM.h"
#include "data/working_period.h"
#include "filing/filing_reads.h"

#include <QSet>

namespace ndfl {

using filing::dateOfNumber;
using filing::dayNumber;
using filing::fetch;
using filing::money;

// Returns nullopt when the employer row is missing; every field is trimmed.
std::optional<Employer> readEmployer(TDM& dm, int employer) {
    const fb::Table t = fetch(
        dm, QStringLiteral("select inn, naim_full, kpp, telefon, okato, dolg_buh, fio_buh from rabotodat where idn=?"),
        {employer});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    return Employer{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed(),
                    r[3].toString().trimmed(), r[4].toString().trimmed(), r[5].toString().trimmed(),
                    r[6].toString().trimmed()};
}

QList<Person> readPeople(TDM& dm, int year, int employer, const PeopleScope& scope) {
    const YearPersons persons = yearPersons(year, employer);
    // An empty condition adds nothing. The condition must add no placeholders, since the
    // parameters are only year, employer and the optional IDN, in the order the query names them.
    const QString condition = persons.condition(QStringLiteral("a"));
    // Only this year's and this employer's income lets a person in: the registers keep every year
    // of every employer.
    const fb::Table t = fetch(
        dm,
        QStringLiteral("select a.idn, a.fam, a.ima, a.otch, %1, b.ad_pfr, c.p_seria, c.p_nomer, c.p_kem, %2, "
                       "a.inn, a.str_nomer, a.pol, b.idn, c.idn from %3 left join adresses b on b.idn=a.idn "
                       "left join pasp c on c.idn=a.idn where a.idn in "
                       "(select idn from nd_doxn where sumnac>0 and god=? and rabotodat=?)%4%5%6 "
                       "order by a.fam, a.ima, a.otch, a.idn")
            .arg(dayNumber(QStringLiteral("a.date_roj")), dayNumber(QStringLiteral("c.p_date")), persons.source(QStringLiteral("a")),
                 condition.isEmpty() ? QString() : QStringLiteral(" and ") + condition,
                 scope.papersRequired ? QStringLiteral(" and b.idn is not null and c.idn is not null") : QString(),
                 scope.idn ? QStringLiteral(" and a.idn=?") : QString()),
        scope.idn ? fb::Params{year, employer, *scope.idn} : fb::Params{year, employer});
    QList<Person> list;
    QSet<int> seen;
    for (const fb::Row& r : t.rows) {
        Person p;
        p.idn = int(r[0].toInt());
        // A second address row of one person would list him twice: the first one serves.
        if (seen.contains(p.idn))
            continue;
        seen.insert(p.idn);
        p.fam = r[1].toString();
        p.ima = r[2].toString();
        p.otch = r[3].toString();
        p.birth = dateOfNumber(r[4]);
        p.adPfr = r[5].toString();
        p.pSeria = r[6].toString().trimmed();
        p.pNomer = r[7].toString().trimmed();
        p.pKem = r[8].toString().trimmed();
        p.pDate = dateOfNumber(r[9]);
        p.inn = r[10].toString().trimmed();
        p.strNomer = r[11].toString().trimmed();
        p.pol = r[12].toString();
        // These flags record that a joined row exists, even if its fields are empty.
        p.hasAddress = !r[13].isNull();
        p.hasPassport = !r[14].isNull();
        list.append(p);
    }
    return list;
}

// Ordering by idn, mes and kodnac gives each employee's list in month-then-code order as it is
// appended.
IncomeRows readIncome(TDM& dm, int year, int employer, std::optional<int> idn) {
    const fb::Table t = fetch(
        dm,
        QStringLiteral("select idn, mes, kodnac, sumnac, kodvic, sumvic, nalud, ud_real, %1 from nd_doxn "
                       "where god=? and rabotodat=?%2 order by idn, mes, kodnac")
            .arg(dayNumber(QStringLiteral("dateoper")), idn ? QStringLiteral(" and idn=?") : QString()),
        idn ? fb::Params{year, employer, *idn} : fb::Params{year, employer});
    IncomeRows rows;
    for (const fb::Row& r : t.rows) {
        IncomeRow i;
        i.month = int(r[1].toInt());
        i.kodnac = r[2].toString().trimmed();
        i.sumnac = money(r[3]);
        i.kodvic = r[4].toString().trimmed();
        i.sumvic = money(r[5]);
        i.nalud = money(r[6]);
        i.udReal = money(r[7]);
        i.dateoper = dateOfNumber(r[8]);
        // The employee's list is created on first use of its IDN.
        rows[int(r[0].toInt())].append(i);
    }
    return rows;
}

const QList<std::pair<QString, int>>& countColumns() {
    // Built once, on the first call: four old columns mapped to 108–111, then kol114…kol125,
    // sixteen entries matching kCountColumns.
    static const QList<std::pair<QString, int>> columns = [] {
        QList<std::pair<QString, int>> c{{QStringLiteral("kol101"), 108},
                                         {QStringLiteral("kol102"), 109},
                                         {QStringLiteral("kol106"), 110},
                                         {QStringLiteral("kol107"), 111}};
        for (int code = 114; code <= 125; ++code)
            c.append({QStringLiteral("kol%1").arg(code), code});
        return c;
    }();
    return columns;
}

// Linear search by code: count(110) returns counts[2], and count(103) returns 0 because 103 has no
// count column.
int DeductionRow::count(int code) const {
    for (int i = 0; i < kCountColumns; ++i)
        if (countColumns()[i].second == code)
            return counts[size_t(i)];
    return 0;
}

// With byYear, month is selected as the constant 0, and VICNP and each count are summed per IDN,
// giving one row per employee. Otherwise there is one row per stored month.
DeductionRows readDeductions(TDM& dm, int year, int employer, std::optional<int> idn, bool byYear) {
    QStringList columns;
    for (const auto& [column, code] : countColumns())
        columns << (byYear ? QStringLiteral("sum(%1)").arg(column) : column);
    const fb::Table t = fetch(
        dm,
        QStringLiteral("select idn, %1, %2, %3 from nd_lgot where god=? and rabotodat=?%4 %5")
            .arg(byYear ? QStringLiteral("0") : QStringLiteral("mes"),
                 byYear ? QStringLiteral("sum(vicnp)") : QStringLiteral("vicnp"), columns.join(QStringLiteral(", ")),
                 idn ? QStringLiteral(" and idn=?") : QString(),
                 byYear ? QStringLiteral("group by idn order by idn") : QStringLiteral("order by idn, mes")),
        idn ? fb::Params{year, employer, *idn} : fb::Params{year, employer});
    DeductionRows rows;
    for (const fb::Row& r : t.rows) {
        DeductionRow d;
        d.month = int(r[1].toInt());
        d.vicnp = money(r[2]);
        for (int i = 0; i < kCountColumns; ++i)
            d.counts[size_t(i)] = int(r[size_t(3 + i)].toInt());
        rows[int(r[0].toInt())].append(d);
    }
    return rows;
}

// VID is read as text and trimmed. A value that is not a number is skipped, and for a repeated
// code the later row wins.
QHash<int, Money> readDeductionValues(TDM& dm, int year) {
    const fb::Table t = fetch(dm, QStringLiteral("select vid, val from spr_nalog where god=?"), {year});
    QHash<int, Money> values;
    for (const fb::Row& r : t.rows) {
        bool ok = false;
        const int code = r[0].toString().trimmed().toInt(&ok);
        if (ok)
            values[code] = money(r[1]);
    }
    return values;
}

} // namespace ndfl
