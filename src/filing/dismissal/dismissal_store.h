#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDM;

// What the dismissal certificates read: the employer's requisites, the person's identity,
// passport and address, the work periods of some years and the monthly contribution base.
// Reads go through the scratch query; nothing is written.
namespace dismissal {

struct Employer {
    QString inn, naimFull, fccReg, fccPodch, kpp, telefon, adress;
};
std::optional<Employer> readEmployer(TDM& dm, int employer);

struct Person {
    QString fam, ima, otch, strNomer;
    QString pSeria, pNomer, pKem;
    QDate pDate;
    QString adPfr;
    QString fullName() const; // surname, first name, patronymic, blank-separated
};
// Nothing when there is no such person; passport and address empty when they have no row.
std::optional<Person> readPerson(TDM& dm, int idn);

// The first start and the last end of the person's work periods of the years at this employer,
// in order of their ends; invalid dates when there are none.
struct Period {
    QDate begin, end;
};
Period readPeriod(TDM& dm, int idn, const QList<int>& years, int employer);

// One month's contribution base (the column the pay windows write for that year) and gross.
struct BaseMonth {
    int month = 0;
    Money base, vsego;
};
QList<BaseMonth> readBaseMonths(TDM& dm, int idn, int year, int employer);

} // namespace dismissal
