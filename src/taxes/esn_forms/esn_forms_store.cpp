/*
 * Reads the data of the printed social-tax forms: the employer, the card's person, one employee's
 * monthly rows, and the employer-wide month sums and head counts. Every query goes through fetch,
 * which reads all rows through dm.Temp and then closes it, so the reads can be called in any
 * order. Amounts pass through moneyOf, so NULL sums become zero. Month numbers outside 1..12 in a
 * result are skipped rather than used as array indexes.
 */
#include "taxes/esn_forms/esn_forms_store.h"

#include "data/TDM.h"
#include "taxes/month_pay.h"

namespace esnforms {

namespace {

// NULL reads as zero money; any other value is converted through double.
Money moneyOf(const fb::Value& v) {
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// Closing Temp after each fetch frees the shared query object for the next read.
fb::Table fetch(TDM& dm, const QString& sql, const fb::Params& params) {
    fb::Table t = dm.Temp.fetchAll(sql, params);
    dm.Temp.close();
    return t;
}

} // namespace

std::optional<EmployerOfForms> readEmployer(TDM& dm, int employer) {
    const fb::Table t = fetch(dm, QStringLiteral("select naim_short, type_nalog from rabotodat where idn=?"), {employer});
    if (t.rows.empty())
        return std::nullopt;
    // Only the first row is used; the short name is trimmed, and the regime comes back as an int.
    return EmployerOfForms{t.rows[0][0].toString().trimmed(), int(t.rows[0][1].toInt())};
}

std::optional<CardPerson> readCardPerson(TDM& dm, int idn) {
    const fb::Table t = fetch(
        dm,
        QStringLiteral("select p.fam, p.ima, p.otch, p.pol, p.inn, p.str_nomer, p.date_roj, "
                       "s.p_seria, s.p_nomer, s.p_kem, s.p_date, a.ad_pfr from personal p "
                       "left join pasp s on s.idn=p.idn left join adresses a on a.idn=p.idn where p.idn=?"),
        {idn});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    CardPerson p;
    p.fam = r[0].toString();
    p.ima = r[1].toString();
    p.otch = r[2].toString();
    p.pol = r[3].toString();
    p.inn = r[4].toString();
    p.strNomer = r[5].toString();
    // A NULL birth or passport date becomes a null QDate.
    p.birth = r[6].isNull() ? QDate() : r[6].toDate();
    p.pSeria = r[7].toString();
    p.pNomer = r[8].toString();
    p.pKem = r[9].toString();
    p.pDate = r[10].isNull() ? QDate() : r[10].toDate();
    p.adPfr = r[11].toString();
    return p;
}

// The base column's name depends on the year, so it is spliced into the query. It comes after mes
// and the 18 amount columns, at index 19.
std::array<std::optional<CardMonth>, 12> readCardMonths(TDM& dm, int idn, int year, int employer, int lastMonth) {
    std::array<std::optional<CardMonth>, 12> months;
    const fb::Table t =
        fetch(dm,
              QStringLiteral("select mes, vsego,boln,pos15,pos3,rod,srok,komp,vihod,mat,death,s14,s12,n2,fed_b,ffomc,"
                             "tfomc,fcc,travm,") +
                  monthpay::contributionBaseColumn(year) +
                  QStringLiteral(" from esn where idn=? and god=? and rabotodat=? and mes between 1 and ?"),
              {idn, year, employer, lastMonth});
    for (const fb::Row& r : t.rows) {
        const qint64 m = r[0].toInt();
        if (m < 1 || m > 12)
            continue;
        CardMonth c;
        // The pointers follow the select order after mes (r[1] … r[19]). A column added to the
        // query needs its pointer at the same place here.
        Money* const fields[] = {&c.vsego, &c.boln, &c.pos15, &c.pos3, &c.rod,   &c.srok,  &c.komp,
                                 &c.vihod, &c.mat,  &c.death, &c.s14,  &c.s12,   &c.n2,    &c.fedB,
                                 &c.ffomc, &c.tfomc, &c.fcc,  &c.travm, &c.base};
        for (size_t i = 0; i < std::size(fields); ++i)
            *fields[i] = moneyOf(r[i + 1]);
        // Months without a row stay empty. A second row for the same month replaces the first.
        months[size_t(m - 1)] = c;
    }
    return months;
}

// Counts the rows returned, not distinct values: three men's rows for the year and regime give 3.
int rateGroupCount(TDM& dm, int year, int taxRegime) {
    return int(fetch(dm, QStringLiteral("select idn from type_strah where god=? and pol=\"1\" and type_nalog=?"),
                     {year, taxRegime})
                   .rows.size());
}

AdvanceYear readAdvanceMonths(TDM& dm, int year, int employer, int lastMonth, bool withBases) {
    AdvanceYear months{};
    // The bases need the join with PERSONAL for the age group; a group other than "1", "2" or "3"
    // adds to neither base.
    if (withBases) {
        const fb::Table bases =
            fetch(dm,
                  QStringLiteral("select e.mes, p.type_nalog, sum(coalesce(e.") + monthpay::contributionBaseColumn(year) +
                      QStringLiteral(",0)) from esn e, personal p where e.idn=p.idn and e.god=? and e.rabotodat=? "
                                     "and e.mes between 1 and ? group by e.mes, p.type_nalog"),
                  {year, employer, lastMonth});
        for (const fb::Row& r : bases.rows) {
            const qint64 m = r[0].toInt();
            if (m < 1 || m > 12)
                continue;
            const QString group = r[1].toString().trimmed();
            // The query gives one row per month and group, so groups 1 and 2 are added together.
            // For example, March with 10 000 for group 1 and 5 000 for group 2 gives olderBase 15
            // 000.
            if (group == u"1" || group == u"2")
                months[size_t(m - 1)].olderBase += moneyOf(r[2]);
            else if (group == u"3")
                months[size_t(m - 1)].youngerBase += moneyOf(r[2]);
        }
    }
    const fb::Table sums = fetch(
        dm,
        QStringLiteral("select mes, sum(coalesce(s14,0)), sum(coalesce(s12,0)), sum(coalesce(s11,0)), "
                       "sum(coalesce(n2,0)), sum(coalesce(n3,0)) from esn where god=? and rabotodat=? "
                       "and mes between 1 and ? group by mes"),
        {year, employer, lastMonth});
    // Grouping by mes gives one row per month, so the fields are assigned, not added. For example,
    // s12 1 400 and n2 600 give total2 2 000, insurance2 1 400 and funded2 600.
    for (const fb::Row& r : sums.rows) {
        const qint64 m = r[0].toInt();
        if (m < 1 || m > 12)
            continue;
        AdvanceMonth& a = months[size_t(m - 1)];
        const Money s14 = moneyOf(r[1]), s12 = moneyOf(r[2]), s11 = moneyOf(r[3]), n2 = moneyOf(r[4]),
                    n3 = moneyOf(r[5]);
        a.total1 = s14;
        a.total2 = s12 + n2;
        a.total3 = s11 + n3;
        a.insurance1 = s14;
        a.insurance2 = s12;
        a.insurance3 = s11;
        a.funded2 = n2;
        a.funded3 = n3;
    }
    return months;
}

EmployeeCounts readEmployeeCounts(TDM& dm, int year, int employer, int quarter) {
    const QuarterMonths q = quarterMonths(quarter);
    // The fourth quarter counts from January through its last month W; the others count from X
    // through W.
    const int first = quarter == 4 ? 1 : q.x;
    const fb::Table t =
        fetch(dm,
              QStringLiteral("select p.type_nalog, count(distinct p.idn) from personal p, esn d1 where p.idn=d1.idn "
                             "and d1.vsego>0 and d1.god=? and d1.mes between ? and ? and d1.rabotodat=? "
                             "group by p.type_nalog"),
              {year, first, q.w, employer});
    EmployeeCounts c;
    // Within each group a person is counted once (count distinct). Groups 1 and 2 are summed into
    // older.
    for (const fb::Row& r : t.rows) {
        const QString group = r[0].toString().trimmed();
        if (group == u"1" || group == u"2")
            c.older += int(r[1].toInt());
        else if (group == u"3")
            c.younger += int(r[1].toInt());
    }
    return c;
}

} // namespace esnforms
