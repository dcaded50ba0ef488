#pragma once

#include <QString>

#include <vector>

class TDM;
class UnitOfWork;

// The writes of the personnel pages for one person in the working year of one employer.

// Takes the person out of the employer's year (a mark of working there set by mistake): all
// twelve months of TABEL_RAB.RAB<employer> become "0". Other employers' months stay.
void removeFromYear(UnitOfWork& unit, int idn, int year, int employer);

// A row of UVOLENY locks the entry of piece-work output for the person, employer and year after
// a dismissal. Locking replaces the row, so locking twice leaves one; unlocking removes it.
void lockAfterDismissal(UnitOfWork& unit, int idn, int year, int employer);
void unlockAfterDismissal(UnitOfWork& unit, int idn, int year, int employer);

// The standard work period of a year, 01.01 to 31.12, lives in STAJ<year>_<employer>.
// prepareWorkPeriods creates that table when the database has not got it yet (DDL, committed on
// its own, so before the unit). Throws on failure.
void prepareWorkPeriods(TDM& dm, int year, int employer);
bool hasWorkPeriod(TDM& dm, int idn, int year, int employer);
void declareStandardPeriod(UnitOfWork& unit, int idn, int year, int employer);

// The residence line of the tax-office record of the year, GNI<year>_<employer>.ADRMZH.
// prepareTaxRecords creates that table when missing. Throws on failure.
void prepareTaxRecords(TDM& dm, int year, int employer);
void copyAddressToTaxRecord(UnitOfWork& unit, int idn, int year, int employer, const QString& address);

// The brigades of an employer (SPR_BRIG), in the order of their numbers.
struct Brigade {
    int idn = 0;
    int nomer = 0;
    QString naim;
};
std::vector<Brigade> employerBrigades(TDM& dm, int employer);
// Puts the person in a brigade of the employer: PERSONAL.BRIGADA<employer>.
void assignBrigade(UnitOfWork& unit, int idn, int employer, int brigade);
