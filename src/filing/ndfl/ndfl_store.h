#pragma once

#include "core/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <array>
#include <optional>

class TDM;

// What the income-tax reports read, each in one set-based query for the year and employer: the
// employer's requisites, the persons with income, their income rows, the counts of their standard
// deductions and the year's deduction values. Reads go through the scratch query; nothing is
// written.
namespace ndfl {

struct Employer {
    QString inn, naimFull, kpp, telefon, okato, dolgBuh, fioBuh;
};
std::optional<Employer> readEmployer(TDM& dm, int employer);

struct Person {
    int idn = 0;
    QString fam, ima, otch, inn, strNomer, pol;
    QDate birth;
    QString adPfr;
    QString pSeria, pNomer, pKem;
    QDate pDate;
    bool hasAddress = false;  // an ADRESSES row exists
    bool hasPassport = false; // a PASP row exists
};

// Which persons with income are read: the export's (only those with an address and a passport
// row) or the forms' (with or without them, their cells then empty); all, or one.
struct PeopleScope {
    bool papersRequired = true;
    std::optional<int> idn;
};

// The persons of the year's list with income (SUMNAC above zero) of this year and employer,
// ordered by surname, name, patronymic and IDN.
QList<Person> readPeople(TDM& dm, int year, int employer, const PeopleScope& scope = {});

// One income row of the registers.
struct IncomeRow {
    int month = 0;
    QString kodnac; // "ОПЛ" pay, "БОЛ" sick pay
    Money sumnac;
    QString kodvic; // deduction code, trimmed
    Money sumvic;
    Money nalud;  // tax computed
    Money udReal; // tax withheld
    QDate dateoper;
};
using IncomeRows = QHash<int, QList<IncomeRow>>; // by IDN, each in order of month and code

// Of every employee, or of the one `idn` names.
IncomeRows readIncome(TDM& dm, int year, int employer, std::optional<int> idn = {});

// The number of count columns of ND_LGOT (countColumns()).
inline constexpr int kCountColumns = 16;

// One month's deduction counts of the registers (or the year's, summed).
struct DeductionRow {
    int month = 0;                            // 0 for the year's sums
    Money vicnp;                              // the taxpayer's own deduction (code 103), an amount
    std::array<int, kCountColumns> counts{}; // in the order of countColumns()
    int count(int code) const;               // of a deduction code; 0 for one without a column
};
using DeductionRows = QHash<int, QList<DeductionRow>>; // by IDN, each in order of month

// By month, or (byYear) one row of the year's sums per employee.
DeductionRows readDeductions(TDM& dm, int year, int employer, std::optional<int> idn = {}, bool byYear = false);

// The year's monthly value of each deduction code (SPR_NALOG.VAL by VID).
QHash<int, Money> readDeductionValues(TDM& dm, int year);

// The codes of the count columns of ND_LGOT: KOL101 is 108, KOL102 109, KOL106 110, KOL107 111,
// KOL114 … KOL125 their own codes.
const QList<std::pair<QString, int>>& countColumns();

} // namespace ndfl
