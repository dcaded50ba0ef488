#pragma once

#include "data/helpers/month_checks.h"
#include "data/helpers/stored_row.h"
#include "payroll/card/salary_card.h"

#include <QMap>
#include <QString>

#include <optional>
#include <vector>

class TDM;
class UnitOfWork;

// The salary card's SQL: everything a card reads when it opens, the re-read of the piece-rate and
// bank figures, and the posting of a card.

// Which card: one employee, month and employer.
struct CardKey {
    int idn = 0;
    int year = 0;
    int month = 0;
    int employer = 0;
};

// The month's figures that are never typed on the card: re-read on every opening and by
// "Пересчитать".
struct PieceRateFigures {
    Money pay;            // Σ piece-rate pay of the month
    Money normSeconds;    // Σ quantity × article norm
    Money pieceworkBonus; // Σ pay × bonus-group percentage ÷ 100 on the 10th of the month
    Money bankPaid;       // bank payments of the month other than advances
    Money bankAdvance;    // bank advance payments of the month
};
PieceRateFigures readPieceRateFigures(TDM& dm, const CardKey& key);
// The same inside a unit of work: what the unit wrote into the month's output counts.
PieceRateFigures readPieceRateFigures(UnitOfWork& unit, const CardKey& key);

// The stored rows a posting of the card writes over, as read when the card opened: its own
// ZP_KARTA row and the month's ESN row (written by the social-tax windows too). The posting goes
// ahead only while both are still as read.
struct CardRowsAsOpened {
    StoredRow card; // none for a new card
    StoredRow esn;  // none for a month without a social-tax row
    bool operator==(const CardRowsAsOpened& other) const = default;
};

// A card as it opens.
struct OpenedCard {
    SalaryCard card;
    CardSources sources;
    QString fio;            // surname, first name and patronymic, blank-separated
    QString brigadeLabel;   // "1 (1=1..5)" for brigades 1..5, else the number
    bool disabled = false;  // the employee's disability flag of the month
    bool stored = false;    // the month has a card already
    CardRowsAsOpened storedRow; // the month's ZP_KARTA and ESN rows as read
    bool esnStored = false; // the month has a social-tax row already
    bool sickBonusAvailable = false; // a "б/л" bonus group is valid in the month
    bool monthClosed = false;        // the month is closed for salary cards
    // The computed fields of a stored card whose figures from the current sources differ from
    // the stored ones (see card::changedOnOpening).
    QStringList changedFields;
    QMap<QString, QString> deductionHints; // "c114" → description
};

// Reads everything the card shows (see the window for where each amount comes from). Throws
// fb::DbError. A stored card is recomputed from its current sources (piece-rate pay, payments,
// carry-over, the month's social-tax row), with the rounding switch as it was saved; the fields
// whose figures moved are listed. A new card keeps its totals at zero until a field is left.
OpenedCard openSalaryCard(TDM& dm, const CardKey& key);

// Puts re-read figures into a card: piece-rate pay, norm fulfilment, bank payments.
void applyPieceRateFigures(SalaryCard& card, CardSources& sources, const PieceRateFigures& figures);

// Posts the card in one unit of work: the month's ZP_KARTA row replaced and logged, the card's
// columns of the month's ESN row written (the columns only the social-tax windows fill are kept)
// and logged, the month's income register rows and deduction counts replaced. The closing of the
// month ("zp_karta") is read first inside the same unit: a month closed since the card opened is
// refused with nothing written and nothing shown (MonthClosed). On any failure nothing is
// changed, kCardSaveFailed is shown and the statement logged (Failed). The card's values are
// traced in the error log after the outcome is known.
MonthWrite postSalaryCard(TDM& dm, const CardKey& key, const SalaryCard& card, const CardPreview& preview);

// The card's rows written inside the caller's unit of work, as postSalaryCard writes them: ZP_KARTA
// replaced and logged, the card's columns of the month's ESN row and its log copy, the month's
// income register rows and deduction counts. No closing check: the caller makes it in the same
// unit. Returns the trace of the card's values, for the error log once the unit's outcome is known.
QString writeCardRows(UnitOfWork& unit, const CardKey& key, const SalaryCard& card, const CardPreview& preview);

// A stored ZP_KARTA row (read with "select *") as the card it holds: every amount and flag as
// stored, the piece-rate pay and the carried remainder included (nothing re-read, nothing
// recomputed).
SalaryCard storedCard(const fb::Table& table, const fb::Row& row);

// What the card pays the employee for the month: the stored "Сумма к выдаче" (SUMMAVID), after
// the rounding to tens when the card rounds; none without a card. The statements and the pay
// sheets print this figure, never one of their own.
std::optional<Money> readCardPayable(TDM& dm, const CardKey& key);
// The same for every card of a month and employer at once, by employee.
QMap<int, Money> readMonthPayables(TDM& dm, int year, int month, int employer);

// A stored card posted again through the card's own computation, inside the caller's unit: opened
// as the window opens it (its sources as they are now, the month's output as the unit sees it),
// recomputed (bonuses, norm hours, totals, contributions, income tax, amount to pay) and written
// with its registers and its social-tax row when any figure of its row or its computed tax moved.
// A month that withheld exactly its computed tax goes on doing so: the tax withheld follows the
// new computed tax; one typed otherwise stays as typed.
struct RepostOptions {
    bool clearBonusPercent = false; // the bonus recalculation sets "премия, %" to 0
};
struct RepostedCard {
    enum class Outcome {
        NoCard,           // no card of the month: nothing to post
        Unchanged,        // the card as computed now is the card stored
        Written,
        NoRates,          // no contribution rates for the employee: nothing written
        ChangedElsewhere, // the card or its ESN row changed between the reads and the unit
    };
    Outcome outcome = Outcome::NoCard;
    QString trace; // Written: the card's values for the error log
};
RepostedCard repostStoredCard(TDM& dm, UnitOfWork& unit, const CardKey& key, const RepostOptions& options = {});

// The later months of the card's year that have a posted card of the employee and employer.
std::vector<int> laterPostedMonths(TDM& dm, const CardKey& key);

// The later months posted again after a change of `key`'s month: the carried remainder, the
// year-to-date tax and what follows from them. Each month is a posting of its own, in order; a
// month closed for salary cards is left as it is (the next ones go on from its stored figures);
// the first month that cannot be posted stops the run, the later ones left as they were. Shows
// nothing: the window and a batch caller say the outcome.
struct LaterMonthsRepost {
    std::vector<int> written, unchanged, closed;
    int stoppedAt = 0;                 // the month that could not be posted, 0 when none
    RepostedCard::Outcome stopReason = RepostedCard::Outcome::Written;
    QString error;                     // the database's message when it failed
    bool complete() const { return stoppedAt == 0; }
};
LaterMonthsRepost repostLaterMonths(TDM& dm, const CardKey& key);

// What the card asks when later months of the year are posted (%1: their names).
inline const QString kLaterMonthsPosted = QStringLiteral(
    "Карточки следующих месяцев уже проведены: %1.\r\nИх остаток с прошлого месяца и подоходный налог "
    "считаются от этого месяца. Пересчитать и провести их заново? (закрытые месяцы не изменяются)");
// What it says after the recompute.
QString laterMonthsText(const LaterMonthsRepost& result);

// The month's stored card (ZP_KARTA) by its key.
RowKey cardRowKey(const CardKey& key);
// The rows a posting of the card writes over, as they are now.
CardRowsAsOpened readCardRows(TDM& dm, const CardKey& key);

// What a save from the window met.
struct CardPosting {
    MonthWrite outcome = MonthWrite::Failed;
    // Another workstation saved the card after this one opened it: nothing was written and
    // nothing shown; lastWrite says who and when, from the card log.
    bool changedElsewhere = false;
    std::optional<LastWrite> lastWrite;
    // The card is as opened, but the month's social-tax row was saved since (the social-tax card,
    // another workstation's card, the recalculation): nothing was written and nothing shown, since
    // the posting would replace those amounts with the card's without a word.
    bool esnChangedElsewhere = false;
};
// The window's posting: as postSalaryCard, but only while the stored card and the month's ESN row
// are still `opened` (read again inside the unit that writes). A window that means to save over
// another's change passes the rows as they are now.
CardPosting postOpenedSalaryCard(TDM& dm, const CardKey& key, const SalaryCard& card, const CardPreview& preview,
                                 const CardRowsAsOpened& opened);

inline const QString kCardSaveFailed = QStringLiteral("Ошибка при обновлении базы данных. Продолжаем загрузку...");
// What the card asks when another workstation saved it meanwhile (%1: who and when).
inline const QString kCardChangedElsewhere = QStringLiteral(
    "Карточку этого месяца сохранили на другом рабочем месте после того, как Вы её открыли (%1).\r\n"
    "OK - сохранить Ваши значения поверх; Отмена - перечитать карточку (введённые Вами значения "
    "будут показаны рядом с сохранёнными).");
// What the card asks when the month's social-tax amounts were saved meanwhile.
inline const QString kCardEsnChangedElsewhere = QStringLiteral(
    "Суммы ЕСН этого месяца изменили после того, как Вы открыли карточку (на другом рабочем месте "
    "или в окне ЕСН). Карточка не сохранена.\r\nOK - сохранить карточку поверх (суммы ЕСН будут "
    "заменены суммами карточки); Отмена - перечитать карточку (введённые Вами значения будут "
    "показаны рядом с сохранёнными).");
// What the card says when its month was closed while it was open.
inline const QString kCardMonthClosed =
    QStringLiteral("Зарплата этого месяца закрыта для редактирования. Карточка не сохранена.");
