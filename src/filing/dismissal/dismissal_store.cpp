/*
 * Reads what the certificates need with parameterised selects through filing::fetch and turns the
 * rows into plain structs. Dates arrive as YYYYMMDD numbers from filing::dayNumber and are turned
 * back with dateOfNumber. Amounts go through filing::money, so NULL is zero. Only the first row of
 * the employer and person selects is used.
 */
#include "filing/dismissal/dismissal_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"
#include "filing/filing_reads.h"
#include "taxes/month_pay.h"

#include <QStringList>

namespace dismissal {

QString Person::fullName() const { return QStringList{fam, ima, otch}.join(u' ').simplified(); }

std::optional<Employer> readEmployer(TDM& dm, int employer) {
    const fb::Table t = filing::fetch(
        dm, QStringLiteral("select inn, naim_full, fcc_reg, fcc_podch, kpp, telefon, adress from rabotodat where idn=?"),
        {employer});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    const auto s = [&](size_t i) { return r[i].toString().trimmed(); };
    // Values are taken in select order, which matches the order of Employer's fields.
    return Employer{s(0), s(1), s(2), s(3), s(4), s(5), s(6)};
}

std::optional<Person> readPerson(TDM& dm, int idn) {
    const fb::Table t = filing::fetch(
        dm,
        QStringLiteral("select p.fam, p.ima, p.otch, p.str_nomer, s.p_seria, s.p_nomer, s.p_kem, ") +
            filing::dayNumber(QStringLiteral("s.p_date")) +
            QStringLiteral(", a.ad_pfr from personal p left join pasp s on s.idn=p.idn "
                           "left join adresses a on a.idn=p.idn where p.idn=?"),
        {idn});
    if (t.rows.empty())
        return std::nullopt;
    const fb::Row& r = t.rows[0];
    const auto s = [&](size_t i) { return r[i].toString().trimmed(); };
    // The left joins give a row even without a passport or address row; the address is the only
    // text not trimmed.
    Person p{s(0), s(1), s(2), s(3), s(4), s(5), s(6), filing::dateOfNumber(r[7]), r[8].toString()};
    return p;
}

Period readPeriod(TDM& dm, int idn, const QList<int>& years, int employer) {
    QStringList god;
    fb::Params params{idn};
    for (int y : years) {
        // One god=? per year, joined with or, with the parameters in placeholder order: for 2010
        // and 2011 the params are idn, 2010, 2011, then employer.
        god << QStringLiteral("god=?");
        params.push_back(y);
    }
    params.push_back(employer);
    const fb::Table t = filing::fetch(dm,
                                      QStringLiteral("select ") + filing::dayNumber(QStringLiteral("date_begin")) +
                                          u',' + filing::dayNumber(QStringLiteral("date_end")) +
                                          QStringLiteral(" from staj where idn=? and (") + god.join(QStringLiteral(" or ")) +
                                          QStringLiteral(") and rab=? order by date_end"),
                                      params);
    if (t.rows.empty())
        return {};
    // Rows are ordered by end date, so begin is the start of the record that ends first and end is
    // the end of the one that ends last.
    return {filing::dateOfNumber(t.rows.front()[0]), filing::dateOfNumber(t.rows.back()[1])};
}

QList<BaseMonth> readBaseMonths(TDM& dm, int idn, int year, int employer) {
    // The base column depends on the year and is spliced into the SQL, so it passes through
    // checkedName first.
    const QString base = checkedName(monthpay::contributionBaseColumn(year));
    const fb::Table t = filing::fetch(dm,
                                      QStringLiteral("select mes, ") + base +
                                          QStringLiteral(", vsego from esn where idn=? and god=? and rabotodat=? order by mes"),
                                      {idn, year, employer});
    QList<BaseMonth> months;
    for (const fb::Row& r : t.rows)
        months.append({int(r[0].toInt()), filing::money(r[1]), filing::money(r[2])});
    return months;
}

} // namespace dismissal
