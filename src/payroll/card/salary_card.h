#pragma once

#include "core/money.h"
#include "taxes/income_tax.h"
#include "taxes/contributions.h"
#include "taxes/month_pay.h"

#include <QString>
#include <QStringList>

#include <vector>

// The salary card of one employee and month: the amounts the clerk types, the ones the program
// fills, and the arithmetic that turns them into totals, the amount to pay and the social-tax
// preview. Nothing here touches the database or a widget: the store loads and posts a card, the
// window moves values between its fields and this struct.

struct SalaryCard {
    // Accruals.
    Money OstProshMes, Sdelno, Povrem, Hours, ProcNV, SrSdelno, Sovmesh, GosOb, KompOtp, Uchen, UchOtp, DopVih;
    int ProcPrem = 0;
    Money SumPrem, Bl_pr, BL_soc, Prem_BL, Prem_DOP, ARENDA_AUTO, Prem_Proch, Noch, SverhUr, Prostoy, Otp_tek,
        Otp_bud, Vrednost, Probeg, Classnost, Prem1, Prem2, Prazd_hours, Prazd_dni, Po_dogovoru;
    int RabDays = 0;
    Money Normohours;
    // The bonuses typed by hand instead of computed.
    bool Check_Prem = false, Check_Prem_Boln = false, Check_Dop = false;

    // Deductions and payments.
    Money Pol_tek, Avans, Pol_Kassa, Pol_kassa_avans, Podoh, Prof, Isp_dok, Proch1, Proch2, Ostatok, Ud_Error;

    // Totals.
    Money Vsego_Doh, VsegoMonth, Vsego_Vich, SummaVid, Ost_perenos;
    bool Rounded = false; // "округлять до 10 р.": the remainder carried follows it

    // The social-tax panel: the month's ESN amounts and the standard deductions.
    Money Vsego, VsegoY, Boln, Boln2day, Pos15, Pos3, Rod, Srok, Komp, DopVih2, Vihod, Mat, Death, Pens, Travm,
        Dogovor;
    DeductionAmounts deductions{}; // c103 … c125 in kDeductionCodes order
};

// What the recomputation needs from outside the card, read once when the card opens (and again by
// "Пересчитать" for the piece-rate figures).
struct CardSources {
    int year = 0, month = 0;
    Money normSeconds;          // Σ quantity × article norm of the month's output
    Money pieceworkBonus;       // Σ piece-rate pay × its bonus group's percentage ÷ 100
    int sickBonusPercent = 0;   // the "б/л" bonus group's percentage valid on the 10th (0 without one)
    bool seamstresses = false;  // the employee's brigade is "Швеи"
    int extraBonusDivisor = 0;  // P of the "премия" bonus group (0 without one: no bonus)
    ContributionRates rates;    // the employee's rate row
    int esnType = 0;            // the employer's "тип ЕСН"
    EarlierMonths earlier;      // the earlier months as the cumulative income tax reads them
    Money earlierIncome;        // the earlier months' income taxed at 13 % before deductions
};

// The live preview of the social-tax panel.
struct CardPreview {
    Contributions contributions;
    Money pensionInsurance; // S14 + S12 + S11, "пенсия: страх."
    Money pensionFunded;    // N2 + N3, "накоп."
    Money taxBase;          // Oblag_13
    Money tax;              // the month's income tax from the cumulative rule
    QString taxText;        // ST_13: whole roubles, or "0 р."
    bool mark103 = false;   // the code-103 field turns red
};

namespace card {

// The piece-rate pay from which the seamstresses' additional bonus is paid.
inline constexpr Money kExtraBonusThreshold = Money::fromRoubles(7825);
// The brigade whose members earn the additional bonus.
inline const QString kSeamstresses = QStringLiteral("Швеи");

// Rounding to kopecks of every computed amount.
Money kopecks(Money m);

// Normohours and ProcNV from the norm seconds and the card's hours.
void computeNormFulfilment(SalaryCard& card, Money normSeconds);

// The three automatic bonuses, each only while its manual box is unticked.
Money sickLeaveBonus(const SalaryCard& card, int percent);
Money extraBonus(Money pieceRatePay, bool seamstresses, int divisor);
void computeAutomaticBonuses(SalaryCard& card, const CardSources& sources);

// The totals, the payable amount and the panel's mirrors of the card (steps run on leaving any
// amount field, bonuses first). The remainder carried into the next month follows the rounding
// switch: what rounding leaves unpaid when it is on, nothing when it is off (an old remainder
// kept after the switch is turned off would be paid now and carried again).
void computeTotals(SalaryCard& card);

// Whether a stored card was saved with rounding on: a remainder is carried only with it.
bool savedRounded(const SalaryCard& stored);

// The computed fields of a stored card whose figures from the card's current sources differ from
// the stored ones, by control name: the clerk sees them marked before saving.
QStringList changedOnOpening(const SalaryCard& stored, const SalaryCard& recomputed);

// The card's month as ESN stores it: the panel's gross without the vehicle-use compensation, the
// fund's sick pay, the employer's sick days, the exempt kinds and the deductions.
MonthPay esnPay(const SalaryCard& card);

// The month's contribution base of the card: from 2010 the rule both pay windows share; before
// 2010 the panel's gross (vehicle use included) less the kinds that owe no contributions, both
// kinds of sick pay and the compensation for unused leave.
Money contributionBase(const SalaryCard& card, int year);

CardPreview computePreview(const SalaryCard& card, const CardSources& sources);

// Everything that runs on leaving an amount field: norm fulfilment from the hours on the card,
// bonuses, totals, preview.
CardPreview recompute(SalaryCard& card, const CardSources& sources);

// The gross the card stores in ESN: the vehicle-use compensation is not part of it.
Money esnGross(const SalaryCard& card);

// The income rows the card writes to the income register: "ОПЛ" without the sick pay, and "БОЛ"
// with the sick pay (the fund's and the employer's) when there is any.
struct IncomeRow {
    QString code;
    Money withheld;
    Money income;
};
std::vector<IncomeRow> incomeRows(const SalaryCard& card);

} // namespace card
