#pragma once

#include "core/money.h"

#include <QString>

#include <functional>

class TDM;

// The month's piece-work recalculations of one employer. Each is one unit of work: the month is
// recalculated as a whole or not at all, and a closed month is refused inside the unit.
namespace piecework {

struct RecalcResult {
    enum class Status { Done, MonthClosed, Failed };
    Status status = Status::Done;
    int rows = 0;   // rows really updated (output rows, or salary cards for the bonuses)
    QString error;  // the database's message when Failed
};

// "Перерасчет ЗП сдельщиков": every output row of the month is repriced at its article's current
// rate (whole pieces, halves away from zero, times the rate, to kopecks; the rate used kept in
// ART_RASC), and each worker's card takes the sum of that employer's output pay. Set-based.
RecalcResult recalcPieceRates(TDM& dm, int year, int month, int employer);
// "Всего пересчитано для 2012 года и месяца № 3 : 120 записи(ей)".
QString recalcSummary(int year, int month, int rows);

// The rules the salary card computes by, handed in by the caller so that the bonuses and norm
// hours written here are the card's own figures.
struct CardRules {
    std::function<Money(Money normSeconds)> normHours;
    // The bonus for a month without sick leave, from the piece-rate pay, the month's two sick-leave
    // amounts and the bonus group's percentage.
    std::function<Money(Money pieceRatePay, Money sickPay, Money sickSocial, int percent)> sickLeaveBonus;
};

// "Перерасчет Сдельной Премии, Премии за отс. б/л и Нормочасов": for every worker with output pay
// in the month (this employer), the piece-work bonus by bonus group valid on the 10th, the
// no-sick-leave bonus and the norm hours, into the worker's salary card; bonuses set by hand
// ("Y") stay. `progress` hears (done, of).
RecalcResult recalcBonuses(TDM& dm, int year, int month, int employer, const CardRules& rules,
                           const std::function<void(int, int)>& progress = {});

} // namespace piecework
