#pragma once

#include "core/money.h"

#include <QString>

#include <functional>

class TDM;
class UnitOfWork;

// The month's piece-work recalculations of one employer. Each is one unit of work: the month is
// recalculated as a whole or not at all, and a closed month is refused inside the unit.
namespace piecework {

// What posting one worker's salary card again came to.
enum class CardRepost {
    NoCard,           // the worker has no card of the month
    Unchanged,        // the card as computed now is the card stored
    Written,
    NoRates,          // refused: no contribution rates for the worker
    ChangedElsewhere, // refused: the card was saved elsewhere while the month was recalculated
};

struct RecalcResult {
    enum class Status { Done, MonthClosed, Refused, Failed };
    Status status = Status::Done;
    int rows = 0;          // output rows repriced, or the salary cards recalculated for the bonuses
    int cardsWritten = 0;  // the salary cards posted again (those whose figures moved)
    int refusedIdn = 0;    // Refused: the worker whose card could not be posted, and why
    CardRepost refusal = CardRepost::Written;
    QString error;         // the database's message when Failed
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

} // namespace piecework
