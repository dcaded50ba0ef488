#pragma once

#include "taxes/contributions.h"
#include "taxes/esn_card/esn_card.h"

#include <QDate>
#include <QString>

#include <vector>

class TDM;
class UnitOfWork;

// The SQL of the month's social-tax recalculation: the employer's tax attributes, the month's
// stored rows with what the rate lookup needs of each person, and the update of a row's
// contribution columns.
namespace esnrecalc {

// RABOTODAT.TYPE_NALOG (which rate rows apply) and IDN_ESN ("тип ЕСН") of the employer.
struct EmployerTaxes {
    int taxRegime = 0;
    int esnType = 0;
    bool found = false;
};
EmployerTaxes readEmployerTaxes(TDM& dm, int employer);

// One stored ESN row of the month with its person from the year's view.
struct StoredRow {
    int idn = 0;
    QString fio;   // surname, first name and patronymic
    QString pol;   // "Ж" a woman, anything else a man
    QDate birthDate;
    esn::CardAmounts amounts; // the amount columns the base is computed from (no deductions)
};

// Every ESN row of the month and employer whose person is in PERSONAL_<year>_<employer>, by IDN,
// read through the unit's own transaction (the rows written are the rows read).
std::vector<StoredRow> readMonthRows(UnitOfWork& u, int year, int month, int employer);

// The ten contribution columns of one row, two decimals each; nothing else of the row changes.
void writeContributions(UnitOfWork& u, int idn, int year, int month, int employer, const Contributions& c);

} // namespace esnrecalc
