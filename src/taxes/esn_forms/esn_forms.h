#pragma once

#include "core/money.h"

#include <QString>

#include <array>
#include <optional>

// The arithmetic of the two printed social-tax forms: the individual card of an employee's year
// and the quarterly calculation of advance payments of the pension contributions.
namespace esnforms {

// The first year whose monthly sums lie in table ESN; earlier years keep them in per-month
// tables whose queries would read the disability flags as the age group.
inline constexpr int kFirstFormYear = 2006;
inline const QString kOldYearRefused =
    QStringLiteral("Формы ЕСН печатаются с 2006 года: суммы более ранних лет хранятся иначе.");

// ---- the names of the saved forms ----

// The individual card of an employee's year up to `month`: the person's name and key, so that two
// employees of one name keep a card each:
// "<fio> (№<idn>)_<year>_<month> работодатель N.ods".
QString cardFileName(const QString& fio, int idn, int year, int month, int employer);

// The quarterly calculation: "ЕСН-<q>кв. <year> работодатель N.ods".
QString advanceFileName(int quarter, int year, int employer);

// ---- the individual card ----

// One month's stored row as the card reads it (NULL columns read as 0).
struct CardMonth {
    Money vsego, boln, pos15, pos3, rod, srok, komp, vihod, mat, death;
    Money s14, s12, n2, fedB, ffomc, tfomc, fcc, travm;
    Money base; // the contribution base of the year's column
};

// The sums the card shows as not owing the tax (column E): sick pay, child-care and birth
// benefits, compensation for unused leave, severance pay and the three kinds of aid.
Money exemptSum(const CardMonth& m);

// The sheet row (0-based) of month 1..12: January's row is the 16th.
inline int cardRow(int month) { return 2 * month + 13; }

// What the card writes into a month's row: (0-based column, amount). Column G holds the month's
// taxable pay, the total less the exempt sums (C − E).
struct CardCell {
    int column;
    Money value;
};
std::array<CardCell, 14> cardMonthCells(const CardMonth& m, int strah, int nakop);

// A rate of the rate table as the card prints it, in whole percent (0.22 → 22).
int ratePercent(Money rate);

// ---- the quarterly calculation of advance payments ----

// The quarter's months X, Y, W.
struct QuarterMonths {
    int x, y, w;
};
QuarterMonths quarterMonths(int quarter);

// The quarter typed into the question: 1 to 4, else nothing ("Неправильный номер квартала!").
std::optional<int> parseQuarter(const QString& text);
inline const QString kWrongQuarter = QStringLiteral("Неправильный номер квартала!");

// The sums of one month: the bases of the older (age groups 1 and 2) and the younger (group 3)
// employees, and the contributions by rate group.
struct AdvanceMonth {
    Money olderBase, youngerBase;
    Money total1, total2, total3;   // S14; S12 + N2; S11 + N3
    Money insurance1, insurance2, insurance3; // S14; S12; S11
    Money funded2, funded3;         // N2; N3
};
using AdvanceYear = std::array<AdvanceMonth, 12>;

// The five periods of the form, in its order: start of the year to W, the quarter, X, Y, W.
inline constexpr int kPeriods = 5;
struct AdvanceSheet {
    std::array<Money, kPeriods> olderBase{}, youngerBase{};
    std::array<Money, kPeriods> total1{}, total2{};
    std::array<Money, kPeriods> insurance1{}, insurance2{};
    std::array<Money, kPeriods> funded2{};
};
AdvanceSheet sumPeriods(const AdvanceYear& months, int quarter);

// A printed whole-rouble amount: halves go to the even rouble (1 234.50 → 1 234, 1 235.50 → 1 236).
Money printedRoubles(Money amount);

// The form's rows (0-based) of each block's first period; the column of the older and the
// younger groups.
inline constexpr int kBaseRow = 2, kTotalRow = 7, kInsuranceRow = 12, kFundedRow = 17;
inline constexpr int kOlderColumn = 3, kYoungerColumn = 6;

} // namespace esnforms
