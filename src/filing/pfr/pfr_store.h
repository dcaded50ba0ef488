#pragma once

#include "core/money.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

#include <array>
#include <optional>

class TDM;

// What the personified report reads, each in one set-based query for the year and employer: the
// employer's codes, the category code, the year's persons with their address rows, the year's
// monthly social-tax rows and the work periods. Reads go through the data module's browse
// transaction; nothing is written.
namespace pfr {

struct EmployerCodes {
    int codeRaion = 0; // CODERAION, the district code
    int number = 0;    // NUMBER, the registration number
    int idnEsn = 0;    // IDN_ESN, which names the category row
};
std::optional<EmployerCodes> readEmployerCodes(TDM& dm, int employer);

// The VAL of the settings row "TYPE_NALOG=<idnEsn>": the category code of the report.
std::optional<QString> readCategory(TDM& dm, int idnEsn);

struct Employee {
    int idn = 0;
    QString strNomer, fam, ima, otch, pol;
    QDate birth;
    QString dogNom, dogVip;
    bool hasAddress = false; // an ADRESSES row exists
    QString adIndex, adPfr;
};

// The persons of the year and employer (from 2006 the year's view, which must exist; up to 2005
// those flagged for the year in PERSONAL), ordered by surname, name and patronymic, each once,
// whatever their number and address rows hold: the caller decides whom the report leaves out.
QList<Employee> readEmployees(TDM& dm, int year, int employer);

// One month's social-tax row of an employee.
struct EsnMonth {
    Money vsego;        // all pay
    Money insurance;    // S14 + S12 + S11, the insurance part of the pension contributions
    Money funded;       // N2 + N3, the funded part
    Money base;         // pay subject to contributions (the year's column of the base)
    int sickDays = 0;   // DAYSBOLN
    int unpaidDays = 0; // DAYSNOZP
};
using EsnMonths = std::array<std::optional<EsnMonth>, 12>; // January first; empty: no row
using EsnYear = QHash<int, EsnMonths>;                     // by IDN

// Every row of the year and employer: from 2006 the table ESN, up to 2005 the per-month tables
// (a month whose table does not exist has no rows).
EsnYear readEsnYear(TDM& dm, int year, int employer);

// One period of work as the report copies it.
struct WorkPeriodRow {
    QDate begin, end;
    QString terrUsl, osobUsl, itsOsn, itsDop3, visOsn, kodSpis;
    std::optional<int> itsDop1, itsDop2, visDop1, visDop2; // empty when NULL
};
using WorkPeriods = QHash<int, QList<WorkPeriodRow>>; // by IDN, each in order of DATE_BEGIN

// The periods of STAJ of the year and employer that overlap first..last (an open end reaches
// every later day), as stored: the report cuts them to its bounds.
WorkPeriods readWorkPeriods(TDM& dm, int year, int employer, const QDate& first, const QDate& last);
// Every period of the year's standard table STAJ<year>_<employer> (format 4); none when the
// table does not exist.
WorkPeriods readStandardPeriods(TDM& dm, int year, int employer);

} // namespace pfr
