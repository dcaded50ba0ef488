#pragma once

#include "taxes/esn_forms/esn_forms.h"

#include <QDate>
#include <QString>

#include <optional>

class TDM;

// The reads of the printed social-tax forms. Every read of ESN carries the year and the employer;
// NULL amounts read as 0. Each throws fb::DbError.
namespace esnforms {

// The employer's short name and tax regime (RABOTODAT), which pick its rate rows.
struct EmployerOfForms {
    QString shortName;
    int taxRegime = 0;
};
std::optional<EmployerOfForms> readEmployer(TDM& dm, int employer);

// The card's person: PERSONAL, the passport (PASP) and the address line (ADRESSES.AD_PFR).
struct CardPerson {
    QString fam, ima, otch, pol, inn, strNomer;
    QDate birth;
    QString pSeria, pNomer, pKem;
    QDate pDate;
    QString adPfr;
};
std::optional<CardPerson> readCardPerson(TDM& dm, int idn);

// The employee's rows of months 1 to `lastMonth` (a month without a row stays empty), the base
// from the column the posting writes for the year.
std::array<std::optional<CardMonth>, 12> readCardMonths(TDM& dm, int idn, int year, int employer, int lastMonth);

// The number of rate groups of the year for men under the tax regime.
int rateGroupCount(TDM& dm, int year, int taxRegime);

// The month sums of months 1 to `lastMonth` of all the employer's rows; the bases (by the
// employees' age group, PERSONAL.TYPE_NALOG "1"/"2" older, "3" younger) only when `withBases`.
AdvanceYear readAdvanceMonths(TDM& dm, int year, int employer, int lastMonth, bool withBases);

// The employees with pay (VSEGO > 0) in the quarter's months, or in any month of the year for
// the fourth quarter: of age groups 1 and 2 together, and of group 3.
struct EmployeeCounts {
    int older = 0, younger = 0;
};
EmployeeCounts readEmployeeCounts(TDM& dm, int year, int employer, int quarter);

} // namespace esnforms
