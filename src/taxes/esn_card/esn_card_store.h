#pragma once

#include "data/helpers/month_checks.h"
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

// What the card says when its month was closed while it was open.
inline const QString kEsnMonthClosed =
    QStringLiteral("ЕСН этого месяца закрыт для редактирования. Карточка не сохранена.");

} // namespace esn
