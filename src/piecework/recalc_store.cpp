#include "piecework/recalc_store.h"

#include "data/TDM.h"
#include "data/helpers/month_checks.h"

#include <QDate>
#include <QHash>

namespace piecework {

namespace {

Money money(const fb::Value& v) { return Money::fromDouble(v.toDouble()); }
Money kopecks(Money m) { return m.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero); }

// Whole pieces (halves away from zero) times the rate in units of 0.0001: an exact integer in
// double precision; to kopecks with halves away from zero, then roubles. The same figure as
// pieceRatePay(rate, wholePieces × 1000).
const QString kRepricedPay = QStringLiteral(
    "sign(s.vsego) * floor(abs(s.vsego) + 0.5)"
    " * floor(coalesce((select a.rasc from spr_artikul a where a.idn=s.art), 0) * 10000 + 0.5)");

QString kopecksOf(const QString& units) {
    return QStringLiteral("sign(%1) * floor((abs(%1) + 50) / 100) / 100").arg(units);
}

RecalcResult failed(const std::exception& e) {
    RecalcResult r;
    r.status = RecalcResult::Status::Failed;
    r.error = QString::fromUtf8(e.what());
    return r;
}

} // namespace

RecalcResult recalcPieceRates(TDM& dm, int year, int month, int employer) {
    RecalcResult result;
    try {
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            if (IsMonthClosed(u, QStringLiteral("sdelno"), year, month, employer) ||
                IsMonthClosed(u, QStringLiteral("zp_karta"), year, month, employer)) {
                result.status = RecalcResult::Status::MonthClosed;
                return;
            }
            const fb::Params period{year, month, employer};
            // The unit's snapshot: the rows counted are the rows the update changes.
            result.rows = int(
                u.scalar(QStringLiteral("select count(*) from sdelno where god=? and mes=? and rab=?"), period).toInt());
            u.exec(QStringLiteral("update sdelno s set"
                                  " art_rasc = (select a.rasc from spr_artikul a where a.idn=s.art),"
                                  " zp = %1"
                                  " where s.god=? and s.mes=? and s.rab=?")
                       .arg(kopecksOf(QStringLiteral("(") + kRepricedPay + u')')),
                   period);
            // One grouped pass over the month's output joined to the cards by their key: a
            // correlated sum per card would be chosen over the month's index and grow with the
            // square of the rows.
            u.exec(QStringLiteral("merge into zp_karta k using (select idn, sum(zp) as pay from sdelno"
                                  "   where god=? and mes=? and rab=? group by idn) s"
                                  " on k.idn=s.idn and k.god=? and k.mes=? and k.rabotodat=?"
                                  " when matched then update set sdelno=s.pay"),
                   {year, month, employer, year, month, employer});
        });
    } catch (const std::exception& e) {
        return failed(e);
    }
    if (result.status != RecalcResult::Status::Done)
        result.rows = 0;
    return result;
}

QString recalcSummary(int year, int month, int rows) {
    return QStringLiteral("Всего пересчитано для %1 года и месяца № %2 : %3 записи(ей)").arg(year).arg(month).arg(rows);
}

RecalcResult recalcBonuses(TDM& dm, int year, int month, int employer, const CardRules& rules,
                           const std::function<void(int, int)>& progress) {
    struct Worker {
        int idn = 0;
        Money pay, normSeconds, bonus;
    };
    RecalcResult result;
    try {
        const QDate tenth(year, month, 10);
        const fb::Params period{year, month, employer};
        std::vector<Worker> workers;
        QHash<int, size_t> index;
        for (const fb::Row& r :
             dm.Temp.fetchAll(QStringLiteral("select a.idn, sum(a.zp), sum(a.sum_vir * b.norma) from sdelno a"
                                             " left join spr_artikul b on a.art=b.idn"
                                             " where a.god=? and a.mes=? and a.rab=? group by a.idn having max(a.zp) > 0"),
                              period)
                 .rows) {
            index.insert(int(r[0].toInt()), workers.size());
            workers.push_back({int(r[0].toInt()), money(r[1]), money(r[2]), {}});
        }
        // Each article's pay earns the percentage of its bonus group valid on the 10th.
        for (const fb::Row& r :
             dm.Temp.fetchAll(QStringLiteral("select a.idn, sum(a.zp * c.proc / 100) from sdelno a, spr_artikul b,"
                                             " spr_type_artikul c where a.art=b.idn and b.tp=c.id and a.god=? and a.mes=?"
                                             " and a.rab=? and c.date_begin<=? and c.date_end>=? group by a.idn"),
                              {year, month, employer, tenth, tenth})
                 .rows)
            if (auto it = index.find(int(r[0].toInt())); it != index.end())
                workers[*it].bonus = money(r[1]);
        const fb::Value sickRate =
            dm.Temp.scalar(QStringLiteral("select max(proc) from spr_type_artikul where naim like ?"
                                          " and date_begin<=? and date_end>=?"),
                           {QStringLiteral("%б/л%"), tenth, tenth});
        const int sickPercent = int(sickRate.toInt());

        dm.runUnitOrThrow([&](UnitOfWork& u) {
            if (IsMonthClosed(u, QStringLiteral("zp_karta"), year, month, employer)) {
                result.status = RecalcResult::Status::MonthClosed;
                return;
            }
            int done = 0;
            for (const Worker& w : workers) {
                const fb::Params key{w.idn, year, month, employer};
                const fb::Table card = u.selectKept(
                    QStringLiteral("select prem_pers, prem_boln, sumprem, bl_pr, bl_soc, prem_bl from zp_karta"
                                   " where idn=? and god=? and mes=? and rabotodat=?"),
                    key);
                if (progress)
                    progress(++done, int(workers.size()));
                if (card.rows.empty())
                    continue;
                const fb::Row& c = card.rows[0];
                const bool bonusByHand = c[0].toString().trimmed() == u"Y";
                const bool sickBonusByHand = c[1].toString().trimmed() == u"Y";
                const Money bonus = bonusByHand ? money(c[2]) : kopecks(w.bonus);
                const Money sickBonus =
                    sickBonusByHand ? money(c[5]) : rules.sickLeaveBonus(w.pay, money(c[3]), money(c[4]), sickPercent);
                u.execKept(QStringLiteral("update zp_karta set procprem=0, sumprem=?, prem_bl=?, normohours=?"
                                          " where idn=? and god=? and mes=? and rabotodat=?"),
                           {kopecks(bonus).toDouble(), kopecks(sickBonus).toDouble(),
                            kopecks(rules.normHours(w.normSeconds)).toDouble(), w.idn, year, month, employer});
                ++result.rows;
            }
        });
    } catch (const std::exception& e) {
        return failed(e);
    }
    if (result.status != RecalcResult::Status::Done)
        result.rows = 0;
    return result;
}

} // namespace piecework
