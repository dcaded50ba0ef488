#pragma once

#include "core/money.h"
#include "data/helpers/month_checks.h"

#include <QList>
#include <QString>

#include <optional>

class TDM;

// What the sick-leave basis and the calculation sheet read and write. A month's sums lie where
// the year keeps them: up to 2005 in the table of the month and employer
// (esn<year>_<month>_<employer>, keyed by IDN), from 2006 in ESN keyed by IDN, GOD, MES and
// RABOTODAT. Per-month tables are never created here: a month whose table is missing has no row.
namespace sickleave {

// The basis of one employee's month: D_B, S_B and the month's gross VSEGO (NULL counts as 0).
struct BasisRow {
    int days = 0;
    Money pay;
    Money gross;
};

// The month's row; nothing when there is none. Throws fb::DbError.
std::optional<BasisRow> readBasis(TDM& dm, int idn, int year, int month, int employer);

// Whether the month has a place to keep a basis at all: always from 2006, up to 2005 only when
// the month's table exists.
bool monthHasStore(TDM& dm, int year, int month, int employer);

// Writes D_B and S_B of the month in one unit, inserting the row when there is none (the other
// columns stay as they are). The basis is part of the month's social tax, so a month whose "esn"
// data is closed, as read inside that unit, keeps its row untouched (MonthClosed, nothing shown).
// Failed: rolled back; the data module showed its message and logged the statement.
MonthWrite saveBasis(TDM& dm, int idn, int year, int month, int employer, int days, Money pay);

// What the basis window says when its month's social tax was closed.
inline const QString kBasisMonthClosed =
    QStringLiteral("ЕСН этого месяца закрыт для редактирования. Данные для больничного не сохранены.");

// One month's accruals by the kinds the calculation sheet and the closing certificate show.
// Every part read NULL counts as 0.
struct MonthAccruals {
    int month = 0;
    Money vsego, boln, pos15, pos3, rod, srok, vihod, dopvih, dogovor;
};

// The months of a year that have a row, in order of month. Throws fb::DbError.
QList<MonthAccruals> readYearAccruals(TDM& dm, int idn, int year, int employer);

// The person's name as PERSONAL keeps it, trimmed; all empty when there is no such person.
struct PersonName {
    QString fam, ima, otch;
    // Surname, first name and patronymic joined by single blanks.
    QString full() const;
};
PersonName readName(TDM& dm, int idn);

} // namespace sickleave
