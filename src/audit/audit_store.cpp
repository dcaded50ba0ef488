/*
 * Loads everything the audit compares for one employer's year into a YearData, then hands it to
 * auditYear. readYear fills that structure reader by reader: people and rates, stored ESN rows,
 * salary cards and their log, the income and deduction registers, the timesheet and piece-rate
 * sources, and finally the closed months with their late log rows. Each per-employee row lands in
 * a map keyed by (idn, month). Most readers run one query per table over the whole selection;
 * readClosedMonths runs one more query per closed month. Every query goes through dm.Temp, which
 * readYear closes after the last reader.
 */
#include "audit/audit_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "payroll/card/salary_card_store.h"
#include "taxes/contributions_store.h"

namespace audit {

namespace {

Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }
// Every query read through keyOf must select idn first and mes second.
Key keyOf(const fb::Row& r) { return {int(r[0].toInt()), int(r[1].toInt())}; }

// The ESN columns of the month's pay, in the order readEsn takes them.
const QString kPayColumns = QStringLiteral(
    "vsego,dogovor,boln,boln2day,pos15,pos3,rod,srok,komp,dopvih,vihod,mat,death,pens,travm,"
    "c103,c108,c109,c110,c111,c114,c115,c116,c117,c118,c119,c120,c121,c122,c123,c124,c125,podoh,"
    "s14,s12,n2,s11,n3,fed_b,ffomc,tfomc,fcc,fcc_np");

// Reads months 1 … lastMonth whatever firstMonth is, so the earlier months of a cumulative tax are
// available too. Each next() call takes the next column, so kPayColumns must list 15 pay fields,
// then one column per element of p.deductions, then podoh and the 10 contribution fields. The
// year's contribution base column comes last.
void readEsn(TDM& dm, const AuditRequest& r, YearData& d) {
    const QString sql = QStringLiteral("select idn, mes, ") + kPayColumns + u',' +
                        checkedName(monthpay::contributionBaseColumn(r.year)) +
                        QStringLiteral(" from esn where god=? and rabotodat=? and mes between 1 and ?");
    for (const fb::Row& row : dm.Temp.fetchAll(sql, {r.year, r.employer, r.lastMonth}).rows) {
        // Column 0 is idn and column 1 is mes, so the money values start at index 2.
        size_t i = 2;
        const auto next = [&] { return money(row[i++]); };
        StoredEsn e;
        MonthPay& p = e.pay;
        for (Money* m : {&p.Vsego, &p.Dogovor, &p.Boln, &p.Boln2day, &p.Pos15, &p.Pos3, &p.Rod, &p.Srok, &p.Komp,
                         &p.DopVih, &p.Vihod, &p.Mat, &p.Death, &p.Pens, &p.Travm})
            *m = next();
        for (Money& deduction : p.deductions)
            deduction = next();
        e.podoh = next();
        Contributions& c = e.stored;
        for (Money* m : {&c.S14, &c.S12, &c.N2, &c.S11, &c.N3, &c.FED_B, &c.FFOMC, &c.TFOMC, &c.FCC, &c.FCC_NP})
            *m = next();
        e.base = next();
        // emplace keeps the first row of a repeated (idn, month) key and drops the later ones.
        d.esn.emplace(keyOf(row), e);
    }
}

// Unlike readEsn, this reads only firstMonth … lastMonth. The whole row is selected because
// storedCard reads it, so IDN and MES are found by column name.
void readCards(TDM& dm, const AuditRequest& r, YearData& d) {
    const fb::Table cards = dm.Temp.fetchAll(
        QStringLiteral("select * from zp_karta where god=? and rabotodat=? and mes between ? and ?"),
        {r.year, r.employer, r.firstMonth, r.lastMonth});
    const int idn = cards.column(QStringLiteral("IDN")), mes = cards.column(QStringLiteral("MES"));
    for (const fb::Row& row : cards.rows) {
        const SalaryCard c = storedCard(cards, row);
        // Besides the full card c, a few of its totals are stored separately for comparison.
        d.cards.emplace(Key{int(row[size_t(idn)].toInt()), int(row[size_t(mes)].toInt())},
                        StoredCard{c.Vsego_Doh, c.OstProshMes, c.ARENDA_AUTO, c.BL_soc, c.Bl_pr, c.Hours, c.Sdelno,
                                   c.Podoh, c});
    }
    // Only which employee-months have any log row is kept, not the log rows themselves.
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select distinct idn, mes from zp_karta_log"
                                      " where god=? and rabotodat=? and mes between ? and ?"),
                       {r.year, r.employer, r.firstMonth, r.lastMonth})
             .rows)
        d.loggedCards.insert(keyOf(row));
}

void readRegisters(TDM& dm, const AuditRequest& r, YearData& d) {
    const fb::Params period{r.year, r.employer, r.firstMonth, r.lastMonth};
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select idn, mes, kodnac, sumnac, nalud, ud_real from nd_doxn"
                                      " where god=? and rabotodat=? and mes between ? and ?"),
                       period)
             .rows)
        d.incomes[keyOf(row)][row[2].toString().trimmed()] = StoredIncome{money(row[3]), money(row[4]), money(row[5])};
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select idn, mes, vicnp, kol101, kol102, kol106, kol107, kol114, kol115, kol116,"
                                      " kol117, kol118, kol119, kol120, kol121, kol122, kol123, kol124, kol125"
                                      " from nd_lgot where god=? and rabotodat=? and mes between ? and ?"),
                       period)
             .rows) {
        // counts is filled from column 3 on, and the loop runs over counts.size(). The select must
        // therefore list at least as many kol columns as counts holds.
        StoredDeductions s{money(row[2]), {}};
        for (size_t i = 0; i < s.counts.size(); ++i)
            s.counts[i] = int(row[3 + i].toInt());
        d.deductions.emplace(keyOf(row), s);
    }
    for (const fb::Row& row :
         dm.Temp.fetchAll(QStringLiteral("select vid, val from spr_nalog where god=?"), {r.year}).rows) {
        bool number = false;
        // Only rows whose trimmed vid parses as a whole number are kept; any other row is skipped
        // without notice.
        const int code = row[0].toString().trimmed().toInt(&number);
        if (number)
            d.deductionValues[code] = money(row[1]);
    }
}

// Both sums are grouped by (idn, month), so each map gets one value per employee-month. A month
// without source rows gets no entry.
void readSources(TDM& dm, const AuditRequest& r, YearData& d) {
    // The kinds the salary card takes its hours from (timesheet::cardHours), for every employee at
    // once. The timesheet has no employer column: an employee's days are one timesheet.
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select idn, mes, sum(hours) from tabel where god=? and mes between ? and ?"
                                      " and kod in (6,7,11) group by idn, mes"),
                       {r.year, r.firstMonth, r.lastMonth})
             .rows)
        d.timesheetHours[keyOf(row)] = money(row[2]);
    // The piece-rate pay the card reads: the month's output of the employer.
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select idn, mes, sum(zp_rasch) from sdelno where god=? and rab=?"
                                      " and mes between ? and ? group by idn, mes"),
                       {r.year, r.employer, r.firstMonth, r.lastMonth})
             .rows)
        d.pieceworkPay[keyOf(row)] = money(row[2]);
}

// The closing keeps no time of its own. A closed month is taken as closed at the latest when the
// next month's payroll was done, its last salary card written (the office closes a month before it
// finishes the next one's): a log row of a closed month written after that is a change made after
// the closing. A closed month whose next month has no card yet is not checked.
void readClosedMonths(TDM& dm, const AuditRequest& r, YearData& d) {
    // A month counts as closed when obj_revoke has is_revoke=1 for the zp_karta table, this year,
    // this employer and that month.
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select mes from obj_revoke where tabl=? and god=? and rab=? and is_revoke=1"
                                      " and mes between ? and ?"),
                       {QStringLiteral("zp_karta"), r.year, r.employer, r.firstMonth, r.lastMonth})
             .rows)
        d.closedMonths.insert(int(row[0].toInt()));
    // With no closed month, neither the card-log times nor the late rows are queried.
    if (d.closedMonths.empty())
        return;
    // Holds the newest card-log time of each month of this year and of next January, so December
    // can be dated by January's cards.
    std::map<std::pair<int, int>, QDateTime> lastCard; // by year and month
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select god, mes, max(data) from zp_karta_log where rabotodat=?"
                                      " and (god=? or (god=? and mes=1)) group by god, mes"),
                       {r.employer, r.year, r.year + 1})
             .rows)
        lastCard[{int(row[0].toInt()), int(row[1].toInt())}] = row[2].toDateTime();
    const QString late = QStringLiteral(
        "select idn, \"ZP_KARTA_LOG\", data from zp_karta_log where god=? and mes=? and rabotodat=? and data>?"
        " union all select idn, \"ESN_LOG\", data from esn_log where god=? and mes=? and rabotodat=? and data>?"
        " union all select idn, \"ND_DOXN_LOG\", data from nd_doxn_log where god=? and mes=? and rabotodat=?"
        " and data>?");
    for (int month : d.closedMonths) {
        // Month 12 looks up January of the next year: for 2012, December uses {2013, 1}, and month
        // 5 uses {2012, 6}.
        const auto next = lastCard.find(month == 12 ? std::pair{r.year + 1, 1} : std::pair{r.year, month + 1});
        if (next == lastCard.end())
            continue;
        const fb::Value closedBy = next->second;
        const fb::Params period{r.year, month, r.employer, closedBy};
        fb::Params params;
        // The union has three parts with the same four parameters, so the list is repeated three
        // times, 12 parameters in all.
        for (int i = 0; i < 3; ++i)
            params.insert(params.end(), period.begin(), period.end());
        for (const fb::Row& row : dm.Temp.fetchAll(late, params).rows)
            d.lateLogRows.push_back({int(row[0].toInt()), month, row[1].toString().trimmed(), row[2].toDateTime(),
                                     next->second});
    }
}

void readPeople(TDM& dm, const AuditRequest& r, YearData& d) {
    for (const fb::Row& row :
         dm.Temp.fetchAll(QStringLiteral("select idn, fam, ima, otch from personal")).rows)
        d.names[int(row[0].toInt())] = QStringList{row[1].toString().trimmed(), row[2].toString().trimmed(),
                                                   row[3].toString().trimmed()}
                                           .join(u' ');
    // The year's list of the employer is TABEL_RAB's month flags; the view of the year joins the
    // PERS_EXT row, so a person without one silently drops out of every list of the year.
    const QString flags = checkedName(QStringLiteral("rab%1").arg(r.employer));
    for (const fb::Row& row :
         dm.Temp
             .fetchAll(QStringLiteral("select t.idn from tabel_rab t where t.god=? and t.") + flags +
                           QStringLiteral(" like ? and not exists (select 1 from pers_ext e where e.idn=t.idn"
                                          " and e.god=?) order by t.idn"),
                       {QString::number(r.year), QStringLiteral("%1%"), r.year})
             .rows)
        d.withoutPersExt.push_back(int(row[0].toInt()));

    const fb::Table employer = dm.Temp.fetchAll(
        QStringLiteral("select type_nalog, idn_esn from rabotodat where idn=?"), {r.employer});
    // Without an employer row the tax regime stays 0 and esnType keeps its default.
    int taxRegime = 0;
    if (!employer.rows.empty()) {
        taxRegime = int(employer.rows[0][0].toInt());
        d.esnType = int(employer.rows[0][1].toInt());
    }
    // Each employee's rates move into the map; a repeated idn keeps the first set.
    for (EmployeeRates& e : readRatesOfYearView(dm, r.year, r.employer, taxRegime))
        d.rates.emplace(e.idn, std::move(e.rates));
}

} // namespace

YearData readYear(TDM& dm, const AuditRequest& r) {
    YearData d;
    d.year = r.year;
    d.employer = r.employer;
    d.firstMonth = r.firstMonth;
    d.lastMonth = r.lastMonth;
    readPeople(dm, r, d);
    readEsn(dm, r, d);
    readCards(dm, r, d);
    readRegisters(dm, r, d);
    readSources(dm, r, d);
    readClosedMonths(dm, r, d);
    // Closed only after every reader has run, since all of them query through dm.Temp.
    dm.Temp.close();
    return d;
}

AuditResult runAudit(TDM& dm, const AuditRequest& request) { return auditYear(readYear(dm, request)); }

} // namespace audit
