/*
 * Reads and writes the rows of one month's social-tax recalculation. readEmployerTaxes queries the
 * employer's record through dm.Temp on its own. readMonthRows and writeContributions both go
 * through the caller's UnitOfWork, so the rows read and the updates written share one transaction.
 * Each StoredRow carries the amounts the contributions are computed from, and writeContributions
 * then sets only the ten contribution columns of the row with the same person, year, month and
 * employer.
 */
#include "taxes/esn_recalc/esn_recalc_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"
#include "data/year_view.h"

namespace esnrecalc {

EmployerTaxes readEmployerTaxes(TDM& dm, int employer) {
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select type_nalog, idn_esn from rabotodat where idn=?"), {employer});
    // The query is closed right after the fetch, since the table already holds the row. An unknown
    // employer leaves found false and both attributes 0.
    dm.Temp.close();
    EmployerTaxes e;
    if (t.rows.empty())
        return e;
    e.taxRegime = int(t.rows[0][0].toInt());
    e.esnType = int(t.rows[0][1].toInt());
    e.found = true;
    return e;
}

// The inner join with the year's view leaves out any ESN row whose person is not in that view, so
// such a row is neither read nor recalculated.
std::vector<StoredRow> readMonthRows(UnitOfWork& u, int year, int month, int employer) {
    // A column never written counts as 0, as an empty box of the card does.
    const fb::Table t = u.select(
        QStringLiteral("select e.idn, p.fam, p.ima, p.otch, p.pol, p.date_roj, coalesce(e.vsego,0),"
                       " coalesce(e.boln,0), coalesce(e.pos15,0), coalesce(e.pos3,0), coalesce(e.rod,0),"
                       " coalesce(e.srok,0), coalesce(e.komp,0), coalesce(e.vihod,0), coalesce(e.mat,0),"
                       " coalesce(e.death,0), coalesce(e.pens,0), coalesce(e.travm,0), coalesce(e.dopvih,0),"
                       " coalesce(e.boln2day,0), coalesce(e.dogovor,0) from ") +
            yearPersonsSource(year, employer, QStringLiteral("p")) +
            QStringLiteral(" join esn e on e.idn=p.idn where e.god=? and e.mes=? and e.rabotodat=?"
                           " order by e.idn"),
        {year, month, employer});
    std::vector<StoredRow> rows;
    rows.reserve(t.rows.size());
    for (const fb::Row& r : t.rows) {
        StoredRow s;
        s.idn = int(r[0].toInt());
        // An empty part keeps its separator: a person without a patronymic gets a name that ends
        // in one space.
        s.fio = QStringList{r[1].toString().trimmed(), r[2].toString().trimmed(), r[3].toString().trimmed()}.join(
            u' ');
        s.pol = r[4].toString();
        s.birthDate = r[5].toDate();
        // Each amount passes through double into Money. The indices 6 to 20 follow the order of
        // the select list, so a column added there shifts every later index.
        const auto money = [&](int i) { return Money::fromDouble(r[i].toDouble()); };
        esn::CardAmounts& a = s.amounts;
        a.Vsego = money(6);
        a.Boln = money(7);
        a.Pos15 = money(8);
        a.Pos3 = money(9);
        a.Rod = money(10);
        a.Srok = money(11);
        a.Komp = money(12);
        a.Vihod = money(13);
        a.Mat = money(14);
        a.Death = money(15);
        a.Pens = money(16);
        a.Travm = money(17);
        a.DopVih = money(18);
        a.Boln2day = money(19);
        a.Dogovor = money(20);
        rows.push_back(std::move(s));
    }
    return rows;
}

void writeContributions(UnitOfWork& u, int idn, int year, int month, int employer, const Contributions& c) {
    // One text for every row: prepared once for the whole month.
    u.exec(QStringLiteral("update esn set s14=?, s12=?, n2=?, s11=?, n3=?, fed_b=?, ffomc=?, tfomc=?, fcc=?,"
                          " fcc_np=? where idn=? and god=? and mes=? and rabotodat=?"),
           {esn::storedAmount(c.S14), esn::storedAmount(c.S12), esn::storedAmount(c.N2), esn::storedAmount(c.S11),
            esn::storedAmount(c.N3), esn::storedAmount(c.FED_B), esn::storedAmount(c.FFOMC),
            esn::storedAmount(c.TFOMC), esn::storedAmount(c.FCC), esn::storedAmount(c.FCC_NP), idn, year, month,
            employer});
}

} // namespace esnrecalc
