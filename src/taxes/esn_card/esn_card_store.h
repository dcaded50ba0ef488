#pragma once

#include "data/helpers/month_checks.h"
#include "data/helpers/stored_row.h"
#include "taxes/income_tax.h"
#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_month_store.h"

#include <optional>

class TDM;

// The SQL of the monthly social-tax card: what it shows when it opens and how it is saved.
namespace esn {

// What the card of an employee's month starts from.
struct CardOpening {
    std::optional<EsnMonthAmounts> stored; // the month's ESN row, when there is one
    // The row's deductions; for a month without a row those of the previous month (December of
    // the previous year for January), proposed again.
    DeductionAmounts deductions{};
    Money udReal;             // the tax really withheld ("ОПЛ" of ND_DOXN); 0 without a row
    EsnYearToDate earlier;    // the sums of the earlier months of the year
    EarlierMonths earlierTax; // the earlier months as the cumulative income tax counts them
    bool closed = false;      // the month is closed for "esn": it can be viewed, not saved
    // The health-care card's sources: the month's stored ones and the sums of the earlier months
    // (rows from 2006 on; zeros for the commercial card and for earlier years).
    FundingSources sources;
    FundingSources earlierSources;
    StoredRow storedRow; // the month's ESN row as read first: a save checks it is still the stored one
};
// Throws fb::DbError.
CardOpening openCard(TDM& dm, int idn, int year, int month, int employer, CardKind kind = CardKind::Commercial);

// What the card saves for the month.
struct CardRow {
    int idn = 0, year = 0, month = 0, employer = 0;
    CardAmounts amounts;
    Contributions contributions; // of the computation made just before saving
    int daysBoln = 0, daysNoZp = 0;
    int sickDays = 0, vacationDays = 0; // D_B, D_O
    Money sickPay, vacationPay;         // S_B, S_O
    Money udReal;                       // stored in whole roubles
    QString computedTax;                // the card's "13%" text: "0 р." or whole roubles
    std::optional<FundingSources> sources; // the health-care card's, stored with the row
};

// Saves the month in one unit of work: the month's ESN row replaced (delete and insert, with
// accident insurance and the contribution base of the amounts) and the income-tax registers written: the pay income "ОПЛ", the sick pay "БОЛ" when
// there is any, and the month's deductions. The closing of the month ("esn") is read first inside
// the unit: a month closed since the card opened is refused with nothing written and nothing
// shown. On any failure nothing is changed, the rollback message is shown and the failure logged.
MonthWrite saveCard(TDM& dm, const CardRow& row);

// The month's ESN row by its key.
RowKey esnRowKey(int idn, int year, int month, int employer);

// Whether the month's ESN row is no longer `opened` (the row as a card read it when it opened),
// read inside the unit that is about to write it: a save of another workstation either committed
// before and is seen here, or holds the row, so that this unit waits for it and fails. Every card
// that writes the row (this one, the salary card) checks it so before writing.
bool esnRowChangedSince(UnitOfWork& unit, int idn, int year, int month, int employer, const StoredRow& opened);

// The window's save: as saveCard, but only while the month's ESN row is still `opened` (read again
// inside the unit that writes). When another workstation (or a posting of the salary card, the
// recalculation, the sick-leave basis) wrote the row since, nothing is written, nothing is shown
// and `changedElsewhere` is set. A window that means to save over it passes the row as it is now.
MonthWrite saveOpenedCard(TDM& dm, const CardRow& row, const StoredRow& opened, bool& changedElsewhere);

// What the card says when its month was closed while it was open.
inline const QString kEsnMonthClosed =
    QStringLiteral("ЕСН этого месяца закрыт для редактирования. Карточка не сохранена.");

// What the card asks when its month's row was written elsewhere after it opened.
inline const QString kEsnChangedElsewhere = QStringLiteral(
    "Суммы ЕСН этого месяца изменили после того, как Вы открыли карточку (на другом рабочем месте "
    "или проводкой зарплаты).\r\nOK - сохранить Ваши значения поверх; Отмена - перечитать карточку "
    "(введённые Вами значения будут показаны в подсказках полей).");

} // namespace esn
