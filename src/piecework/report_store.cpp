/*
 * Reads the month's piece-work figures of one employer for the reports and returns them as plain
 * structs: one employee's output lines, bonus groups and salary-card row; pieces and pay by
 * article; and the employee-by-article grid. Each reader runs its own queries through `dm.Temp`,
 * keeps no state between calls and can be called in any order. Pieces go through `milliPieces` and
 * sums of money through `Money::fromDouble`.
 */
#include "piecework/report_store.h"

#include "data/TDM.h"
#include "data/sql_names.h"

#include <QDate>
#include <QHash>

namespace piecework {

namespace {

Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }

// The daily columns of an output row, e.g. "a.v1,a.v2,…" up to `kDays`, appended after the fixed
// columns so day d lands at index 6 + d.
QString days(const QString& alias) {
    QStringList c;
    for (int d = 1; d <= kDays; ++d)
        c << QStringLiteral("%1.v%2").arg(alias).arg(d);
    return c.join(u',');
}

} // namespace

PayCardData readPayCard(TDM& dm, int idn, int year, int month, int employer) {
    PayCardData d;
    // Bonus groups are matched to the one whose validity range contains the 10th of the month,
    // here and in the bonus-group sums below.
    const QDate tenth(year, month, 10);
    const QString brigadeColumn = checkedName(QStringLiteral("brigada%1").arg(employer));
    // The left join keeps the employee's name when no brigade of this employer is set; without a
    // personnel row, fio and brigade stay empty.
    const fb::Table person = dm.Temp.fetchAll(
        QStringLiteral("select p.fam, p.ima, p.otch, b.naim from personal p left join spr_brig b"
                       " on b.idn=p.%1 and b.rabotodat=? where p.idn=?")
            .arg(brigadeColumn),
        {employer, idn});
    if (!person.rows.empty()) {
        const fb::Row& r = person.rows[0];
        d.fio = QStringList{r[0].toString().trimmed(), r[1].toString().trimmed(), r[2].toString().trimmed()}.join(u' ');
        d.brigade = r[3].toString().trimmed();
    }
    const fb::Params month4{idn, year, month, employer};
    // Columns: article name, operation name, highest bonus percent valid on the 10th, rate, pieces
    // times norm, pieces, computed pay, then the days.
    const fb::Table lines = dm.Temp.fetchAll(
        QStringLiteral("select b.naim, o.naim, (select max(c.proc) from spr_type_artikul c where c.id=b.tp"
                       "   and c.date_begin<=? and c.date_end>=?), b.rasc, a.sum_vir * b.norma, a.sum_vir, a.zp_rasch, %1"
                       " from sdelno a join spr_artikul b on a.art=b.idn"
                       " left join spr_artikul_operacia o on o.idn=b.operacia"
                       " where a.idn=? and a.god=? and a.mes=? and a.rab=? order by b.naim, a.art")
            .arg(days(QStringLiteral("a"))),
        {tenth, tenth, idn, year, month, employer});
    for (const fb::Row& r : lines.rows) {
        CardLine l;
        // The label is "name operation(percent%)", e.g. "Блуза пошив(15%)".
        l.article = r[0].toString().trimmed() + u' ' + r[1].toString().trimmed() + u'(' +
                    QString::number(r[2].toInt()) + QStringLiteral("%)");
        l.rate = money(r[3]);
        l.normSeconds = money(r[4]);
        l.total = milliPieces(r[5].toDouble());
        l.pay = money(r[6]);
        for (int i = 0; i < kDays; ++i)
            l.days[size_t(i)] = milliPieces(r[size_t(7 + i)].toDouble());
        // The card's norm total is the sum of its lines' pieces-times-norm figures.
        d.normSeconds += l.normSeconds;
        d.lines.push_back(l);
    }
    // Pay per bonus group, zp × percent / 100; rows whose article type has no range covering the
    // 10th are left out.
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select c.naim, sum(a.zp * c.proc / 100) from sdelno a, spr_artikul b,"
                                         " spr_type_artikul c where a.art=b.idn and b.tp=c.id and a.idn=? and a.god=?"
                                         " and a.mes=? and a.rab=? and c.date_begin<=? and c.date_end>=?"
                                         " group by c.naim order by c.naim"),
                          {idn, year, month, employer, tenth, tenth})
             .rows)
        d.bonusGroups.emplace_back(r[0].toString().trimmed(), money(r[1]));
    // Every column of the first matching card is kept under its upper-case name, each converted to
    // money.
    const fb::Table card = dm.Temp.fetchAll(
        QStringLiteral("select * from zp_karta where idn=? and god=? and mes=? and rabotodat=?"), month4);
    if (!card.rows.empty()) {
        d.hasCard = true;
        for (int c = 0; c < card.columns.size(); ++c)
            d.card.insert(card.columns[c].toUpper(), money(card.rows[0][size_t(c)]));
    }
    return d;
}

// Sums per article over the month; articles whose pieces total zero or less are dropped, and the
// rest come in article-id order.
std::vector<ArticleLine> readArticleReport(TDM& dm, int year, int month, int employer) {
    std::vector<ArticleLine> out;
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select a.naim, i.naim, a.norma, a.rasc, s.pieces, s.pay from"
                                         " (select art, sum(vsego) as pieces, sum(cast(zp as double precision)) as pay from sdelno"
                                         "   where god=? and mes=? and rab=? group by art having sum(vsego) > 0) s"
                                         " join spr_artikul a on a.idn=s.art"
                                         " left join spr_artikul_operacia i on i.idn=a.operacia order by s.art"),
                          {year, month, employer})
             .rows)
        out.push_back({r[0].toString().trimmed() + u' ' + r[1].toString().trimmed(), money(r[2]), money(r[3]),
                       milliPieces(r[4].toDouble()), money(r[5])});
    return out;
}

// The employer number is taken as a 1-based position in the employers ordered by idn, e.g. 2 gives
// the second row; out of range gives an empty name.
QString employerShortName(TDM& dm, int employer) {
    const fb::Table t = dm.Temp.fetchAll(QStringLiteral("select naim_short from rabotodat order by idn"));
    return employer >= 1 && size_t(employer) <= t.rows.size() ? t.rows[size_t(employer - 1)][0].toString().trimmed()
                                                               : QString();
}

GridData readGridReport(TDM& dm, int year, int month, int employer, int brigade) {
    GridData d;
    // The brigade kept for the employer (what the year's employee view shows as BRIGADA).
    const QString brigadeColumn = checkedName(QStringLiteral("brigada%1").arg(employer));
    // Columns are the distinct names of articles with positive output by workers whose brigade for
    // this employer is `brigade`.
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select distinct a.naim from sdelno s, spr_artikul a, personal p where p.idn=s.idn"
                                         " and s.art=a.idn and s.god=? and s.mes=? and s.rab=? and p.%1=?"
                                         " and s.vsego>0 order by a.naim")
                              .arg(brigadeColumn),
                          {year, month, employer, brigade})
             .rows)
        d.articles << r[0].toString();
    QHash<QString, int> column;
    for (int i = 0; i < d.articles.size(); ++i)
        column.insert(d.articles[i], i);
    QHash<int, size_t> rowOf;
    // Rows are every employee with positive output of the employer in the month, whatever the
    // brigade; sorted by surname, name, patronymic.
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select distinct s.idn, p.fam, p.ima, p.otch from sdelno s, personal p"
                                         " where s.idn=p.idn and s.god=? and s.mes=? and s.rab=? and s.vsego>0"
                                         " order by p.fam, p.ima, p.otch, s.idn"),
                          {year, month, employer})
             .rows) {
        GridRow row;
        row.idn = int(r[0].toInt());
        row.fio = QStringList{r[1].toString().trimmed(), r[2].toString().trimmed(), r[3].toString().trimmed()}.join(u' ');
        // Each row starts with one default cell per article column.
        row.cells.resize(size_t(d.articles.size()));
        rowOf.insert(row.idn, d.rows.size());
        d.rows.push_back(row);
    }
    // All the sums at once: by employee and article name.
    for (const fb::Row& r : dm.Temp.fetchAll(
             QStringLiteral("select s.idn, a.naim, sum(s.vsego),"
                            " sum(case when a.operacia=3 then s.vsego else 0 end),"
                            " sum(case when a.operacia=4 then s.vsego else 0 end),"
                            " sum(case when a.operacia in (5,8) then s.vsego else 0 end)"
                            " from sdelno s join spr_artikul a on a.idn=s.art where s.god=? and s.mes=? and s.rab=?"
                            " group by s.idn, a.naim"),
             {year, month, employer})
             .rows) {
        const auto row = rowOf.find(int(r[0].toInt()));
        const auto col = column.find(r[1].toString());
        // Sums of an employee or an article name outside the grid are dropped.
        if (row == rowOf.end() || col == column.end())
            continue;
        d.rows[*row].cells[size_t(*col)] = {milliPieces(r[2].toDouble()), milliPieces(r[3].toDouble()),
                                            milliPieces(r[4].toDouble()), milliPieces(r[5].toDouble())};
    }
    return d;
}

} // namespace piecework
