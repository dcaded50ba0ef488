#pragma once

#include "core/money.h"
#include "filing/ndfl/ndfl_store.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// The rules both income-tax outputs (the certificates' tables and the 2-НДФЛ form) follow, so
// that they agree with each other and with the registers.
namespace ndfl {

inline const QString kNoInn = QStringLiteral("N"); // the employee has no taxpayer number
inline const QString kPayCode = QStringLiteral("ОПЛ");
inline const QString kSickPayCode = QStringLiteral("БОЛ");

// The certificate's income code of a register code: pay 2000, sick pay 2300, others none.
QString incomeCode(const QString& kodnac);

// The year's sums of an employee's rows: all income; the tax computed and withheld without the
// sick pay's rows, whose tax the reports leave out. The tax computed is the year's tax due as the
// cumulative computation of the last month gives it: that month's NALUD plus the UD_REAL of the
// months before it.
struct YearSums {
    Money income, computed, withheld;
};
YearSums yearSums(const QList<IncomeRow>& rows);

// The standard deductions of the year by code, as amounts: 103 the sum of VICNP; every other
// code its count over the months times the year's value. Only codes with an amount above zero,
// in the order 103, 108, 109, 110, 111, 114 … 125. Throws ExportError for a code with a count but
// no value in the year's table.
struct Deduction {
    int code = 0;
    Money amount;
};
QList<Deduction> yearDeductions(const QList<DeductionRow>& months, const QHash<int, Money>& values, int year);

// The last day of a month, February 29 in a leap year.
QDate lastDayOfMonth(int year, int month);

// The signer as the forms write him: "петрова мария сергеевна" → "Петрова М.С.".
QString signerName(const QString& fio);

// The address elements 2 to 10 of AD_PFR (index, region, district, town, settlement, street,
// house, building, flat), trimmed; missing ones empty.
QStringList addressElements(const QString& adPfr);
// "37" for the region "ИВАНОВСКАЯ ОБЛ", else empty.
QString regionCode(const QString& region);

} // namespace ndfl
