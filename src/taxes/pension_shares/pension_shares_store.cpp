/*
 * Reads and writes the monthly pension-contribution figures of one year and employer: the
 * transferred sums (str, nak) of SPR_PFR_VZ and the accrued sums of the ESN rows. Each read fills
 * a twelve-slot array indexed by month minus one and drops rows whose month lies outside 1 to 12.
 * writeTransfers replaces all twelve rows of the pair, and saveTransfers runs it as its own unit.
 * readYearAccruals first builds the employee list in name order, then adds each ESN row to its
 * person through an idn-to-position index.
 */
#include "taxes/pension_shares/pension_shares_store.h"

#include "data/TDM.h"
#include "data/working_period.h"

#include <QHash>

namespace pfrshares {

namespace {

Money moneyOf(const fb::Value& v) {
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

// Guards the m - 1 index into the twelve-slot arrays, since month 0 or 13 would fall outside them.
bool validMonth(qint64 m) {
    return m >= 1 && m <= 12;
}

} // namespace

// Rows come ordered by month. Should one month have two rows, the later row overwrites the slot
// rather than adding to it.
YearTransfers readTransfers(TDM& dm, int year, int employer) {
    YearTransfers t{};
    const fb::Table rows = dm.Temp.fetchAll(
        QStringLiteral("select mes, str, nak from spr_pfr_vz where rab=? and god=? order by god,mes"),
        {employer, year});
    for (const fb::Row& r : rows.rows) {
        const qint64 m = r[0].toInt();
        if (validMonth(m))
            t[size_t(m - 1)] = {moneyOf(r[1]), moneyOf(r[2])};
    }
    return t;
}

// Every month is inserted, zero months included, so after the unit commits the pair holds exactly
// twelve rows, one per month 1 to 12.
void writeTransfers(UnitOfWork& unit, int year, int employer, const YearTransfers& transfers) {
    unit.exec(QStringLiteral("delete from spr_pfr_vz where god=? and rab=?"), {year, employer});
    for (int m = 1; m <= 12; ++m) {
        // Each amount is rounded to the kopeck before it is stored, with halves going away from
        // zero, so a negative half kopeck rounds down in value just as a positive one rounds up.
        const MonthTransfer& t = transfers[size_t(m - 1)];
        // Amounts are stored with two decimals, as they were typed.
        unit.exec(QStringLiteral("insert into spr_pfr_vz (god, mes, str, nak, rab) values (?, ?, ?, ?, ?)"),
                  {year, m, t.str.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toDouble(),
                   t.nak.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toDouble(), employer});
    }
}

bool saveTransfers(TDM& dm, int year, int employer, const YearTransfers& transfers) {
    // The lambda captures by reference, which holds only because runUnit calls it before
    // returning.
    return dm.runUnit([&](UnitOfWork& u) { writeTransfers(u, year, employer, transfers); });
}

// The COALESCE inside the sum matters: without it a NULL s14 would make s12 + s14 NULL, and the
// sum would skip that row's s12 altogether.
YearAccrued readAccruedTotals(TDM& dm, int year, int employer) {
    YearAccrued a{};
    const fb::Table rows = dm.Temp.fetchAll(
        QStringLiteral("select mes, sum(coalesce(s12,0)+coalesce(s14,0)), sum(coalesce(n2,0)) from esn "
                       "where god=? and rabotodat=? group by mes"),
        {year, employer});
    for (const fb::Row& r : rows.rows) {
        const qint64 m = r[0].toInt();
        if (validMonth(m))
            a[size_t(m - 1)] = {moneyOf(r[1]), moneyOf(r[2])};
    }
    return a;
}

// Two queries run in turn: the person list from the per-year source, then every ESN row of the
// year and employer, which is matched to a person by idn.
std::vector<PersonAccrued> readYearAccruals(TDM& dm, int year, int employer) {
    const YearPersons persons = yearPersons(year, employer);
    // An empty flag means the source is read without a WHERE clause.
    const QString where = persons.flag.isEmpty() ? QString() : QStringLiteral(" where ") + persons.condition(QStringLiteral("p"));
    const fb::Table people = dm.Temp.fetchAll(QStringLiteral("select p.idn, p.fam, p.ima, p.otch from ") + persons.source(QStringLiteral("p")) + where +
                                              QStringLiteral(" order by p.fam, p.ima, p.otch"));
    std::vector<PersonAccrued> list;
    list.reserve(people.rows.size());
    QHash<int, size_t> index;
    for (const fb::Row& r : people.rows) {
        PersonAccrued p;
        p.idn = int(r[0].toInt());
        p.fio = QStringList{r[1].toString().trimmed(), r[2].toString().trimmed(), r[3].toString().trimmed()}
                    .join(u' ')
                    .simplified();
        // The position is taken before push_back, so list.size() is the index the new person gets.
        // A repeated idn keeps only its last position, and the ESN rows go there.
        index.insert(p.idn, list.size());
        list.push_back(p);
    }
    // Temp serves the second query as well, so the person result is closed first.
    dm.Temp.close();

    // Unlike readAccruedTotals there is no GROUP BY here, so several ESN rows of one person and
    // month are added together in the loop below.
    const fb::Table months = dm.Temp.fetchAll(
        QStringLiteral("select idn, mes, coalesce(s12,0)+coalesce(s14,0), coalesce(n2,0), coalesce(vsego,0) "
                       "from esn where god=? and rabotodat=?"),
        {year, employer});
    for (const fb::Row& r : months.rows) {
        const auto it = index.constFind(int(r[0].toInt()));
        const qint64 m = r[1].toInt();
        // Rows of people missing from the list, and rows with a month outside 1 to 12, add
        // nothing.
        if (it == index.constEnd() || !validMonth(m))
            continue;
        PersonAccrued& p = list[it.value()];
        p.months[size_t(m - 1)].insurance += moneyOf(r[2]);
        p.months[size_t(m - 1)].funded += moneyOf(r[3]);
        // Only September to November count towards autumnPay: VSEGO of 30000, 31000 and 29000
        // gives 90000.
        if (m >= 9 && m <= 11)
            p.autumnPay += moneyOf(r[4]);
    }
    return list;
}

} // namespace pfrshares
