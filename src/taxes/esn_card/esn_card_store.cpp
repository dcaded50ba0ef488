#include "taxes/esn_card/esn_card_store.h"

#include "data/TDM.h"
#include "data/helpers/month_checks.h"
#include "data/sql_names.h"
#include "taxes/income_tax_store.h"

namespace esn {

namespace {

// Amounts are stored with two decimals, the withheld tax in whole roubles (as ND_DOXN keeps it).
double kopecks(Money m) {
    return storedAmount(m);
}
double roubles(Money m) {
    return m.rounded(Money::Step::Rouble, Money::Halves::ToEven).toDouble();
}

const QString kInsert = QStringLiteral(
    "insert into esn (idn, vsego, boln, pos15, pos3, rod, srok, komp, vihod, mat, death, pens, s14, s12, n2, "
    "s11, n3, fed_b, ffomc, tfomc, fcc, travm, daysboln, daysnozp, d_b, s_b, d_o, s_o, dogovor, boln2day, "
    "dopvih, god, mes, rabotodat, c103, c108, c109, c110, c111, c114, c115, c116, c117, c118, c119, c120, "
    "c121, c122, c123, c124, c125, podoh, fcc_np, ");

// The source columns of a health-care card, in the order of FundingSources.
const QString kSourceColumns = QStringLiteral(
    "fomc, budget, plat_usl, rod_talon, dispan, voenkomat, uchast, celev, modern, soc_zn, boln_fomc, boln_budget, "
    "boln_plat_usl, boln_dd");

Money FundingSources::* const kSources[] = {
    &FundingSources::FOMC,      &FundingSources::Budget,      &FundingSources::Plat_usl,
    &FundingSources::Rod_talon, &FundingSources::Dispanser,   &FundingSources::Voenkomat,
    &FundingSources::Uchast,    &FundingSources::Celev,       &FundingSources::Modern,
    &FundingSources::Soc_zn,    &FundingSources::Boln_fomc,   &FundingSources::Boln_budget,
    &FundingSources::Boln_plat_usl, &FundingSources::Boln_DD};

// The month's sources and the sums of the earlier months, in one query over the year so far.
void readSources(TDM& dm, CardOpening& o, int idn, int year, int month, int employer) {
    // Up to 2005 the months lie in per-month tables, which have no source columns.
    if (year <= 2005)
        return;
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select mes, ") + kSourceColumns +
                                             QStringLiteral(" from esn where idn=? and god=? and mes<=? and rabotodat=?"),
                                         {idn, year, month, employer});
    for (const fb::Row& row : t.rows) {
        FundingSources& into = row[0].toInt() == month ? o.sources : o.earlierSources;
        for (size_t i = 0; i < std::size(kSources); ++i)
            into.*kSources[i] += Money::fromDouble(row[int(i) + 1].toDouble()); // NULL counts as 0
    }
    // The donor days have no year-to-date box.
    o.earlierSources.Boln_DD = Money();
}

} // namespace

CardOpening openCard(TDM& dm, int idn, int year, int month, int employer, CardKind kind) {
    CardOpening o;
    // Read afresh at every opening: nothing carries over from an earlier card.
    // Read before the amounts: a save between the two reads then shows as a change at saving
    // rather than passing unnoticed.
    o.storedRow = readStoredRow(dm, esnRowKey(idn, year, month, employer));
    const EsnMonthContext esnRows = readEsnMonthContext(dm, idn, year, month, employer);
    o.stored = esnRows.month;
    o.deductions = o.stored ? o.stored->deductions : esnRows.previousDeductions;
    o.earlier = esnRows.earlier;
    o.earlierTax = esnRows.earlierTax;
    if (o.stored) {
        const fb::Table withheld = dm.Temp.fetchAll(
            QStringLiteral("select ud_real from nd_doxn where idn=? and god=? and mes=? and kodnac=? and "
                           "rabotodat=?"),
            {idn, year, month, kIncomePay, employer});
        if (!withheld.rows.empty())
            o.udReal = Money::fromDouble(withheld.rows[0][0].toDouble());
    }
    if (kind == CardKind::HealthCare)
        readSources(dm, o, idn, year, month, employer);
    dm.Temp.close();
    o.closed = IsMonthClosed(dm, QStringLiteral("esn"), year, month, employer);
    return o;
}

RowKey esnRowKey(int idn, int year, int month, int employer) {
    return {QStringLiteral("esn"), QStringLiteral("idn=? and god=? and mes=? and rabotodat=?"),
            {idn, year, month, employer}};
}

bool esnRowChangedSince(UnitOfWork& unit, int idn, int year, int month, int employer, const StoredRow& opened) {
    return readStoredRow(unit, esnRowKey(idn, year, month, employer)) != opened;
}

namespace {

MonthWrite save(TDM& dm, const CardRow& r, const StoredRow* opened, bool& changedElsewhere) {
    const CardAmounts& a = r.amounts;
    const Contributions& c = r.contributions;
    fb::Params values{r.idn,
                      kopecks(a.Vsego),
                      kopecks(a.Boln),
                      kopecks(a.Pos15),
                      kopecks(a.Pos3),
                      kopecks(a.Rod),
                      kopecks(a.Srok),
                      kopecks(a.Komp),
                      kopecks(a.Vihod),
                      kopecks(a.Mat),
                      kopecks(a.Death),
                      kopecks(a.Pens),
                      kopecks(c.S14),
                      kopecks(c.S12),
                      kopecks(c.N2),
                      kopecks(c.S11),
                      kopecks(c.N3),
                      kopecks(c.FED_B),
                      kopecks(c.FFOMC),
                      kopecks(c.TFOMC),
                      kopecks(c.FCC),
                      kopecks(a.Travm),
                      r.daysBoln,
                      r.daysNoZp,
                      r.sickDays,
                      kopecks(r.sickPay),
                      r.vacationDays,
                      kopecks(r.vacationPay),
                      kopecks(a.Dogovor),
                      kopecks(a.Boln2day),
                      kopecks(a.DopVih),
                      r.year,
                      r.month,
                      r.employer};
    for (Money d : a.deductions)
        values.push_back(kopecks(d));
    values.push_back(roubles(r.udReal));
    // Accident insurance and the contribution base follow the amounts saved: a row saved with a
    // lower base keeps no contribution of the higher one, and the period totals, certificates and
    // exports read the base the row was computed from.
    values.push_back(kopecks(c.FCC_NP));
    values.push_back(kopecks(monthpay::contributionBase(a, r.year)));
    QString columns = checkedName(monthpay::contributionBaseColumn(r.year));
    if (r.sources) {
        columns += QStringLiteral(", ") + kSourceColumns;
        for (Money FundingSources::*source : kSources)
            values.push_back(kopecks((*r.sources).*source));
    }
    const QString insert = kInsert + columns +
                           QStringLiteral(") values (") + QStringLiteral("?, ").repeated(int(values.size()) - 1) +
                           QStringLiteral("?)");

    // The row and the month's income-tax registers are one save: they commit together or not at
    // all. A month saved again without sick pay leaves no sick-pay income behind.
    return writeUnlessClosed(dm, {QStringLiteral("esn"), r.year, r.month, r.employer}, [&](UnitOfWork& u) {
        if (opened && esnRowChangedSince(u, r.idn, r.year, r.month, r.employer, *opened)) {
            changedElsewhere = true;
            return;
        }
        u.execKept(QStringLiteral("delete from esn where idn=? and god=? and mes=? and rabotodat=?"),
                   {r.idn, r.year, r.month, r.employer});
        u.execKept(insert, values);
        writeIncomeRow(u, r.idn, r.computedTax, kIncomePay, r.udReal, monthpay::payIncome(a), r.year, r.month,
                       r.employer);
        if (const Money sickPay = monthpay::sickIncome(a); sickPay > Money())
            writeIncomeRow(u, r.idn, r.computedTax, kIncomeSickPay, Money(), sickPay, r.year, r.month,
                           r.employer);
        else
            removeIncomeRow(u, r.idn, kIncomeSickPay, r.year, r.month, r.employer);
        writeDeductionCounts(u, r.idn, a.deductions, r.year, r.month, r.employer);
    });
}

} // namespace

MonthWrite saveCard(TDM& dm, const CardRow& row) {
    bool changed = false;
    return save(dm, row, nullptr, changed);
}

MonthWrite saveOpenedCard(TDM& dm, const CardRow& row, const StoredRow& opened, bool& changedElsewhere) {
    changedElsewhere = false;
    return save(dm, row, &opened, changedElsewhere);
}

} // namespace esn
