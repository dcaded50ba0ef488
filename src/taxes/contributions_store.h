#pragma once

#include "taxes/contributions.h"

#include <QDate>
#include <QString>

#include <optional>
#include <vector>

class BrowseQuery;
class TDM;

// What the rate lookup takes from the employee row (the current row of the employee query):
// sex, date of birth and the month flags of the working year.
struct EmployeeForRates {
    QString pol;       // "Ж" a woman, anything else a man
    QDate birthDate;   // DATE_ROJ
    QString isInvalid; // IS_INVALID of the year (PERS_EXT)
    QString uprNalog;  // UPR_NALOG of the year (PERS_EXT)
};

// The same from the current row of a query over the per-year employee view.
EmployeeForRates employeeForRates(const BrowseQuery& personal);

// The text shown when no rate row matches an employee; the contributions then compute as zero.
QString missingRatesMessage(int year, const QDate& birthDate);

// The TYPE_STRAH row of the employee's sex and date of birth, of `year` and of the employer's
// tax regime (RABOTODAT.TYPE_NALOG), read into rates together with the employee's month flags.
// The first row the database returns is taken. When there is none every rate is zero
// (`found` false) and missingRatesMessage is shown; the caller goes on.
ContributionRates FindContributionRates(TDM& dm, const EmployeeForRates& employee, int year, int taxRegime);

// The lookup of the health-care installation: no tax-regime condition and no accident
// insurance (its rate stays zero).
ContributionRates FindContributionRatesHealthCare(TDM& dm, const EmployeeForRates& employee, int year);

// The rates of every employee of the per-year view PERSONAL_<year>_<employer> in one query, for
// computing a whole month; ordered by IDN. Without `taxRegime` the health-care lookup is made.
// Employees without a rate row come with zero rates and `found` false; nothing is shown.
struct EmployeeRates {
    int idn = 0;
    ContributionRates rates;
};
std::vector<EmployeeRates> readRatesOfYearView(TDM& dm, int year, int employer, std::optional<int> taxRegime);

// An employee of the per-year view as the age-group redefinition reads it.
struct PersonForAgeGroup {
    int idn = 0;
    QString pol;
    QDate birthDate;
};
// Every employee of PERSONAL_<year>_<employer>, in the view's order. Throws fb::DbError.
std::vector<PersonForAgeGroup> readPeopleForAgeGroups(TDM& dm, int year, int employer);

// Stores the age group of one person in PERSONAL itself (not through the view), in a unit of
// work of its own. On failure the unit is rolled back, the rollback message shown and the
// statement logged; returns whether it committed.
bool writeAgeGroup(TDM& dm, int idn, int group);
