#pragma once

#include "core/money.h"
#include "core/month_flags.h"

#include <QString>

// The rates of one TYPE_STRAH row, as fractions (0.22 for 22 %), with the employee's month flags
// of the working year. The threshold columns and the reduced rates are kept with the row but no
// computation uses them.
struct ContributionRates {
    Money InsuranceRate;            // STRAH / 100: insurance part of the pension contribution
    Money FundedRate;               // NAKOP / 100: funded part
    Money Threshold;                // POROG, roubles a year
    Money ThresholdSum;             // SUM_POROG
    Money ThresholdSumFunded;       // SUM_POROG_NAKOP
    Money AboveThresholdRate;       // PROC_POROG / 100
    Money AboveThresholdRateFunded; // PROC_POROG_NAKOP / 100
    Money FssRate;                  // FCC / 100: social insurance
    Money FssReducedRate;           // FCC_100 / 100
    Money FfomsRate;                // FOMC / 100: federal medical insurance
    Money FfomsReducedRate;         // FOMC_100 / 100
    Money TfomsRate;                // TOMC / 100: territorial medical insurance
    Money TfomsReducedRate;         // TOMC_100 / 100
    Money FederalBudgetRate;        // FED_B / 100
    Money AccidentRate;             // FCC_NP / 100: accident insurance
    int AgeGroup = 0;               // IDN of the row: which pension columns the contribution goes to
    QString DisabledByMonth;        // PERS_EXT.IS_INVALID: "1" (any but "0") in a month of disability
    QString SimplifiedByMonth;      // PERS_EXT.UPR_NALOG: "1" in a month of the simplified regime
    bool found = false;             // a rate row was found; without one every rate is zero
};

// The contribution columns of a month's ESN row, each base × rate to 0.0001 (the writer of the
// row stores them with two decimals).
struct Contributions {
    Money S14;     // insurance part, age group 1
    Money S12, N2; // insurance and funded parts, age group 2
    Money S11, N3; // insurance and funded parts, age group 3
    Money FED_B;   // federal budget
    Money FFOMC;   // federal medical insurance
    Money TFOMC;   // territorial medical insurance
    Money FCC;     // social insurance
    Money FCC_NP;  // accident insurance
};

// The employer's "тип ЕСН" (RABOTODAT.IDN_ESN) whose employees owe the pension parts only.
inline constexpr int kPensionOnlyEsnType = 2;

// The month's contributions of one employee from the rates of the row found for them.
// `month` is 1..12; `base` is the caller's contribution base of the month; `contractPay` the
// part of it paid under civil-law contracts, which owes no social and accident insurance;
// `esnType` the employer's "тип ЕСН". In a month of disability, of the simplified regime, or for
// an employer of ESN type 2 only the pension parts are due.
Contributions ComputeContributions(const ContributionRates& rates, int month, Money base, Money contractPay,
                                   int esnType);

