#pragma once

#include <QDate>
#include <QString>

#include <vector>

class UnitOfWork;

namespace synth {

// The rate rows (TYPE_STRAH) of a year of the unified social tax, 2003 to 2009, which a new
// database does not hold (its rows start with the insurance contributions of 2010). The same
// columns carry the tax: FED_B is the federal-budget part net of the pension contributions
// (28 − 14 % to 2004, 20 − 14 % from 2005), FCC, FOMC and TOMC the social-insurance and medical
// parts; STRAH and NAKOP the pension contributions by birth year. Regime 2 (simplified taxation)
// paid no social tax: pension contributions and accident insurance only.
struct RateRow {
    QString group; // IDN: "1", "2", "3" by age, oldest first
    int pol = 1;   // 1 men, 2 women
    QDate from, to;
    double strah = 0, nakop = 0;
    double porog = 0, sumPorog = 0, procPorog = 0, sumPorogNakop = 0, procPorogNakop = 0;
    double fcc = 0, fcc100 = 0, fomc = 0, fomc100 = 0, tomc = 0, tomc100 = 0, fedB = 0, fccNp = 0;
    int regime = 1; // TYPE_NALOG
};

inline constexpr int kFirstSocialTaxYear = 2003;
inline constexpr int kLastSocialTaxYear = 2009;

// The rows of `year` (2003…2009), both regimes; empty for another year.
std::vector<RateRow> socialTaxRates(int year);

// Adds the year's rows inside the unit when the database holds none for the year; returns how
// many were added.
int addSocialTaxRatesWhenMissing(UnitOfWork& unit, int year);

} // namespace synth
