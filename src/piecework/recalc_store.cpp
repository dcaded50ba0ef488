#include "piecework/recalc_store.h"

#include "core/logs.h"
#include "data/TDM.h"
#include "data/helpers/month_checks.h"
#include "data/working_period.h"

#include <QStringList>

#include <algorithm>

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
                bool clearBonusPercent, RecalcResult& result, QStringList& traces, std::vector<int>& written,
                const std::function<void(int, int)>& progress) {
    if (!rules.repostCard)
        throw std::logic_error("the piece-work recalculation needs the salary card's posting");
    const std::vector<int> idns = cardsConcerned(u, year, month, employer);
    result.cards = idns;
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
            written.push_back(idn);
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

// "Иванова А. П." of a worker, from the personnel row.
QString shortName(TDM& dm, int idn) {
    const fb::Table t =
        dm.fetchKept(QStringLiteral("select fam, ima, otch from personal where idn=?"), {idn});
    if (t.rows.empty())
        return QStringLiteral("идн %1").arg(idn);
    QString name = t.rows[0][0].toString().trimmed();
    for (int i = 1; i <= 2; ++i) {
        const QString part = t.rows[0][i].toString().trimmed();
        if (!part.isEmpty())
            name += u' ' + part.left(1) + u'.';
    }
    return name;
}

// One recalculation as one unit: the closing read inside it, the recalculation's own writes, then
// the cards posted again. `bonuses`: the bonus recalculation (only the cards' month is checked,
// "премия, %" is cleared and the cards recalculated are what it counts).
RecalcResult finish(TDM& dm, int year, int month, int employer, const CardRules& rules, bool bonuses,
                    const std::function<void(UnitOfWork&, RecalcResult&)>& ownWrites,
                    const std::function<void(int, int)>& progress) {
    RecalcResult result;
    QStringList traces;
    std::vector<int> written;
    try {
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            result = {};
            traces.clear();
            written.clear();
            if ((!bonuses && IsMonthClosed(u, QStringLiteral("sdelno"), year, month, employer)) ||
                IsMonthClosed(u, QStringLiteral("zp_karta"), year, month, employer)) {
                result.status = RecalcResult::Status::MonthClosed;
                return;
            }
            ownWrites(u, result);
            const int cards =
                repostCards(dm, u, year, month, employer, rules, bonuses, result, traces, written, progress);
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
    // A card posted again changed what its later months are computed from (the carried remainder,
    // the year-to-date income and tax): those already posted are named for the caller to follow.
    try {
        result.later = laterMonths(dm, year, month, employer, written, rules);
    } catch (const std::exception& e) {
        // The month itself is recalculated and committed; only the list could not be read.
        result.laterError = QString::fromUtf8(e.what());
    }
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
               QStringLiteral("\r\nРасчетных карточек проведено заново: %1").arg(r.cardsWritten) +
               (r.laterError.isEmpty()
                    ? QString()
                    : QStringLiteral("\r\nНе удалось проверить, проведены ли следующие месяцы: ") +
                          r.laterError);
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

std::vector<LaterMonths> laterMonths(TDM& dm, int year, int month, int employer, const std::vector<int>& idns,
                                     const CardRules& rules) {
    std::vector<LaterMonths> later;
    if (!rules.laterPostedMonths)
        return later;
    for (int idn : idns) {
        std::vector<int> months = rules.laterPostedMonths(dm, idn, year, month, employer);
        if (!months.empty())
            later.push_back({idn, shortName(dm, idn), std::move(months)});
    }
    return later;
}

void mergeLater(std::vector<LaterMonths>& into, const std::vector<LaterMonths>& from) {
    for (const LaterMonths& worker : from) {
        auto same =
            std::find_if(into.begin(), into.end(), [&](const LaterMonths& w) { return w.idn == worker.idn; });
        if (same == into.end())
            into.push_back(worker);
        else
            *same = worker; // read after the later recalculation: the months as they are now
    }
}

std::vector<LaterMonthsDone> repostLaterMonths(TDM& dm, int year, int month, int employer,
                                               const std::vector<LaterMonths>& workers,
                                               const CardRules& rules) {
    if (!rules.repostLaterMonths)
        throw std::logic_error("posting the later months needs the salary card's posting");
    std::vector<LaterMonthsDone> done;
    for (const LaterMonths& worker : workers) {
        LaterRepost repost;
        try {
            repost = rules.repostLaterMonths(dm, worker.idn, year, month, employer);
        } catch (const std::exception& e) {
            // The worker's months could not even be read: said, and the next worker goes on.
            repost.complete = false;
            repost.text = QString::fromUtf8(e.what());
        }
        done.push_back({worker, std::move(repost)});
    }
    return done;
}

bool allFollowed(const std::vector<LaterMonthsDone>& done) {
    return std::all_of(done.begin(), done.end(),
                       [](const LaterMonthsDone& d) { return d.repost.complete && d.repost.closed.empty(); });
}

QString monthsText(const std::vector<int>& months) {
    bool consecutive = months.size() > 2;
    for (size_t i = 1; consecutive && i < months.size(); ++i)
        consecutive = months[i] == months[i - 1] + 1;
    if (consecutive)
        return monthName(months.front()) + QStringLiteral(" - ") + monthName(months.back());
    QStringList names;
    for (int m : months)
        names << monthName(m);
    return names.join(QStringLiteral(", "));
}

namespace {

// At most this many workers are named in a box; the rest are counted.
constexpr size_t kNamedWorkers = 15;

QString workerLine(const LaterMonths& w) {
    return w.fio + QStringLiteral(": ") + monthsText(w.months);
}

} // namespace

QString laterMonthsQuestion(const std::vector<LaterMonths>& workers) {
    QStringList lines;
    for (size_t i = 0; i < workers.size() && i < kNamedWorkers; ++i)
        lines << workerLine(workers[i]);
    if (workers.size() > kNamedWorkers)
        lines << QStringLiteral("и еще работников: %1").arg(int(workers.size() - kNamedWorkers));
    return QStringLiteral(
               "Карточки следующих месяцев уже проведены (работников: %1):\r\n%2\r\nИх остаток с прошлого "
               "месяца и подоходный налог считаются от этого месяца. Пересчитать и провести их заново? "
               "(закрытые месяцы не изменяются)")
        .arg(int(workers.size()))
        .arg(lines.join(QStringLiteral("\r\n")));
}

QString laterMonthsOutcome(const std::vector<LaterMonthsDone>& done) {
    QStringList lines;
    size_t named = 0, quiet = 0;
    for (const LaterMonthsDone& d : done) {
        // Every worker whose run stopped or met a closed month is named; the others while room lasts.
        const bool notable = !d.repost.complete || !d.repost.closed.empty();
        if (!notable && named >= kNamedWorkers) {
            ++quiet;
            continue;
        }
        if (!notable)
            ++named;
        QString text = d.repost.text;
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        lines << d.worker.fio + QStringLiteral(": ") + text;
    }
    if (quiet > 0)
        lines << QStringLiteral("и еще работников, проведенных заново: %1").arg(int(quiet));
    return lines.join(QStringLiteral("\r\n"));
}

} // namespace piecework
