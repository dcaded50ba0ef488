#pragma once

#include "core/money.h"

#include <QString>

#include <functional>
#include <vector>

class TDM;
class UnitOfWork;

// The month's piece-work recalculations of one employer. Each is one unit of work: the month is
// recalculated as a whole or not at all, and a closed month is refused inside the unit. The later
// months of the year that the cards posted again feed are named in the result and posted again on
// request (repostLaterMonths), each month a unit of its own.
namespace piecework {

// What posting one worker's salary card again came to.
enum class CardRepost {
    NoCard,           // the worker has no card of the month
    Unchanged,        // the card as computed now is the card stored
    Written,
    NoRates,          // refused: no contribution rates for the worker
    ChangedElsewhere, // refused: the card was saved elsewhere while the month was recalculated
};

// A worker whose salary card of the recalculated month was posted again while later months of the
// year are posted too: those months carry this month's remainder and count its income and tax in
// their year-to-date tax, so they are out of date until posted again.
struct LaterMonths {
    int idn = 0;
    QString fio;             // surname and initials, for the clerk
    std::vector<int> months; // the later posted months, in order
};

struct RecalcResult {
    enum class Status { Done, MonthClosed, Refused, Failed };
    Status status = Status::Done;
    int rows = 0;          // output rows repriced, or the salary cards recalculated for the bonuses
    int cardsWritten = 0;  // the salary cards posted again (those whose figures moved)
    int refusedIdn = 0;    // Refused: the worker whose card could not be posted, and why
    CardRepost refusal = CardRepost::Written;
    QString error;         // the database's message when Failed
    std::vector<int> cards;         // Done: every worker whose card the recalculation concerned
    std::vector<LaterMonths> later; // Done: those whose card was posted again and who have later
                                    // months posted, now out of date
    QString laterError;             // Done, but the later months could not be read: why
};

// What posting one worker's later months again came to (each month a posting of its own).
struct LaterRepost {
    std::vector<int> written, unchanged, closed; // closed months are left as they are
    bool complete = true; // false: a month could not be posted; it and the ones after it are left
    QString text;         // the salary card's own account of it, for the clerk
};

// The salary card's own posting, handed in by the caller: the card lives above piece-work. The
// recalculations change what a card is computed from (the piece-rate pay, the piece-work bonus,
// the norm hours), so each card concerned is posted again through the card's own computation in
// the recalculation's unit: its total, income tax, amount to pay, registers and social-tax row
// follow, or the whole month is refused.
struct CardRules {
    // Posts the stored card of (idn, year, month, employer) again inside `unit`, after the unit's
    // own writes; `clearBonusPercent` sets "премия, %" to 0 (the bonus recalculation). `trace`
    // receives the card's values for the error log when it was written.
    std::function<CardRepost(TDM& dm, UnitOfWork& unit, int idn, int year, int month, int employer,
                             bool clearBonusPercent, QString& trace)>
        repostCard;
    // The later months of the year with a posted card of (idn, year, employer), after `month`.
    std::function<std::vector<int>(TDM& dm, int idn, int year, int month, int employer)> laterPostedMonths;
    // Posts those later months again, each in its own unit, closed months left as they are.
    std::function<LaterRepost(TDM& dm, int idn, int year, int month, int employer)> repostLaterMonths;
};

// "Перерасчет ЗП сдельщиков": every output row of the month is repriced at its article's current
// rate (whole pieces, halves away from zero, times the rate, to kopecks; the rate used kept in
// ART_RASC), and each worker's card is posted again with the new piece-rate pay (see CardRules).
// One unit of work: the month as a whole, or nothing.
RecalcResult recalcPieceRates(TDM& dm, int year, int month, int employer, const CardRules& rules);
// "Всего пересчитано для 2012 года и месяца № 3 : 120 записи(ей)".
QString recalcSummary(int year, int month, int rows);
// The summary followed by the number of salary cards posted again, or the refusal.
QString recalcSummary(int year, int month, const RecalcResult& result);

// "Перерасчет Сдельной Премии, Премии за отс. б/л и Нормочасов": every salary card of the month
// (this employer) that piece-work concerns — the worker has output, or the card still holds
// piece-rate pay, a piece-work bonus, a no-sick-leave bonus or norm hours — is posted again through
// the card's own computation: the piece-work bonus by bonus group valid on the 10th, the
// no-sick-leave bonus, the norm hours, and everything that follows from them; bonuses set by hand
// stay. A worker whose output is now nil gets them recomputed too. `progress` hears (done, of).
RecalcResult recalcBonuses(TDM& dm, int year, int month, int employer, const CardRules& rules,
                           const std::function<void(int, int)>& progress = {});

// The workers of `idns` who have later months of the year posted after `month`, with those months.
std::vector<LaterMonths> laterMonths(TDM& dm, int year, int month, int employer, const std::vector<int>& idns,
                                     const CardRules& rules);

// The workers of two recalculations of the same month, one after the other, each once: `from`'s
// workers are added to `into`, a worker in both taking `from`'s months (read later).
void mergeLater(std::vector<LaterMonths>& into, const std::vector<LaterMonths>& from);

// What posting the later months again came to, per worker.
struct LaterMonthsDone {
    LaterMonths worker;
    LaterRepost repost;
};
// Posts every listed worker's later months again through the salary card (CardRules::
// repostLaterMonths): each month its own unit, closed months left as they are. A worker whose run
// stops leaves the others to go on. Shows nothing.
std::vector<LaterMonthsDone> repostLaterMonths(TDM& dm, int year, int month, int employer,
                                               const std::vector<LaterMonths>& workers,
                                               const CardRules& rules);
// Whether every worker's later months were all posted again (none stopped, none closed).
bool allFollowed(const std::vector<LaterMonthsDone>& done);

// The window's question after a recalculation that left later months out of date, in the salary
// card's wording; "Иванова А. П.: апрель - декабрь" per worker.
QString laterMonthsQuestion(const std::vector<LaterMonths>& workers);
// The window's account of the outcome: per worker, the salary card's own text.
QString laterMonthsOutcome(const std::vector<LaterMonthsDone>& done);
// "апрель, май" or "апрель - декабрь" for a run of consecutive months.
QString monthsText(const std::vector<int>& months);

} // namespace piecework
