#pragma once

#include "data/helpers/month_checks.h"
#include "data/helpers/stored_row.h"
#include "payroll/card/salary_card.h"

#include <QMap>
#include <QString>

class TDM;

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
