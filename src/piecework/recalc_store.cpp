#include "piecework/recalc_store.h"

#include "core/logs.h"
#include "data/TDM.h"
#include "data/helpers/month_checks.h"

#include <QStringList>

#include <stdexcept>
#include <string>
#include <vector>

namespace piecework {

namespace {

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

// A card that cannot be posted again refuses the whole month: thrown to roll the unit back.
struct CardRefused : std::runtime_error {
    CardRefused(int idn, CardRepost why)
        : std::runtime_error("the salary card of employee " + std::to_string(idn) + " could not be posted again"),
          idn(idn), why(why) {}
    int idn;
    CardRepost why;
};

// The month's cards that piece-work concerns: the worker has output of the employer in the month,
// or the card still holds figures of piece-work (a worker whose output is now nil).
std::vector<int> cardsConcerned(UnitOfWork& u, int year, int month, int employer) {
    std::vector<int> idns;
    for (const fb::Row& r :
         u.select(QStringLiteral("select k.idn from zp_karta k where k.god=? and k.mes=? and k.rabotodat=? and ("
                                 " exists (select 1 from sdelno s where s.idn=k.idn and s.god=k.god and s.mes=k.mes"
                                 "  and s.rab=k.rabotodat)"
                                 " or coalesce(k.sdelno,0)<>0 or coalesce(k.sumprem,0)<>0 or coalesce(k.prem_bl,0)<>0"
                                 " or coalesce(k.normohours,0)<>0) order by k.idn"),
                  {year, month, employer})
             .rows)
        idns.push_back(int(r[0].toInt()));
    return idns;
}

// Posts every card concerned again; the traces of the cards written are kept for the error log.
int repostCards(TDM& dm, UnitOfWork& u, int year, int month, int employer, const CardRules& rules,
                 bool clearBonusPercent, RecalcResult& result, QStringList& traces,
                 const std::function<void(int, int)>& progress) {
    if (!rules.repostCard)
        throw std::logic_error("the piece-work recalculation needs the salary card's posting");
    const std::vector<int> idns = cardsConcerned(u, year, month, employer);
    int done = 0;
    for (int idn : idns) {
        QString trace;
        const CardRepost outcome = rules.repostCard(dm, u, idn, year, month, employer, clearBonusPercent, trace);
        if (progress)
            progress(++done, int(idns.size()));
        switch (outcome) {
        case CardRepost::Written:
            ++result.cardsWritten;
            traces << trace;
            break;
        case CardRepost::NoCard:
        case CardRepost::Unchanged:
            break;
        case CardRepost::NoRates:
        case CardRepost::ChangedElsewhere:
            throw CardRefused(idn, outcome);
        }
    }
    return int(idns.size());
}

// One recalculation as one unit: the closing read inside it, the recalculation's own writes, then
// the cards posted again. `bonuses`: the bonus recalculation (only the cards' month is checked,
// "премия, %" is cleared and the cards recalculated are what it counts).
RecalcResult finish(TDM& dm, int year, int month, int employer, const CardRules& rules, bool bonuses,
                    const std::function<void(UnitOfWork&, RecalcResult&)>& ownWrites,
                    const std::function<void(int, int)>& progress) {
    RecalcResult result;
    QStringList traces;
    try {
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            result = {};
            traces.clear();
            if ((!bonuses && IsMonthClosed(u, QStringLiteral("sdelno"), year, month, employer)) ||
                IsMonthClosed(u, QStringLiteral("zp_karta"), year, month, employer)) {
                result.status = RecalcResult::Status::MonthClosed;
                return;
            }
            ownWrites(u, result);
            const int cards = repostCards(dm, u, year, month, employer, rules, bonuses, result, traces, progress);
            if (bonuses)
                result.rows = cards;
        });
    } catch (const CardRefused& refused) {
        RecalcResult r;
        r.status = RecalcResult::Status::Refused;
        r.refusedIdn = refused.idn;
        r.refusal = refused.why;
        return r;
    } catch (const std::exception& e) {
        return failed(e);
    }
    if (result.status != RecalcResult::Status::Done) {
        RecalcResult r;
        r.status = result.status;
        return r;
    }
    // Every card written is traced with its values once the outcome is known, as the card's own
    // posting does.
    for (const QString& trace : traces)
        WriteErrorLog(trace);
    return result;
}

} // namespace

RecalcResult recalcPieceRates(TDM& dm, int year, int month, int employer, const CardRules& rules) {
    return finish(
        dm, year, month, employer, rules, false,
        [&](UnitOfWork& u, RecalcResult& result) {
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
        },
        {});
}

QString recalcSummary(int year, int month, int rows) {
    return QStringLiteral("Всего пересчитано для %1 года и месяца № %2 : %3 записи(ей)").arg(year).arg(month).arg(rows);
}

QString recalcSummary(int year, int month, const RecalcResult& r) {
    switch (r.status) {
    case RecalcResult::Status::Done:
        return recalcSummary(year, month, r.rows) +
               QStringLiteral("\r\nРасчетных карточек проведено заново: %1").arg(r.cardsWritten);
    case RecalcResult::Status::MonthClosed:
        return QStringLiteral("Месяц закрыт для редактирования: перерасчет не выполнен.");
    case RecalcResult::Status::Refused:
        return QStringLiteral("Перерасчет не выполнен, ничего не изменено: расчетную карточку работника (идн %1) "
                              "нельзя провести заново - %2.")
            .arg(r.refusedIdn)
            .arg(r.refusal == CardRepost::NoRates
                     ? QStringLiteral("не найден тариф страховых взносов")
                     : QStringLiteral("её в это время сохранили на другом рабочем месте; повторите перерасчет"));
    case RecalcResult::Status::Failed:
        break;
    }
    return kRollbackMessage;
}

RecalcResult recalcBonuses(TDM& dm, int year, int month, int employer, const CardRules& rules,
                           const std::function<void(int, int)>& progress) {
    RecalcResult result = finish(
        dm, year, month, employer, rules, true, [](UnitOfWork&, RecalcResult&) {}, progress);
    return result;
}

} // namespace piecework
