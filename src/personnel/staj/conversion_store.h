#pragma once

#include "data/fb/query.h"

class TDM;
class UnitOfWork;

// The SQL of the work history before 2002: the certificates' periods (OLD_STAJ) and the periods
// as the conversion of pension rights needs them (KORR_STAJ), with the names of organisations
// (SPR_ORGANIZATION) and professions (SPR_PROF). A period whose organisation or profession is
// missing from its list is still shown (with an empty name), so that it can be deleted.
namespace staj {

// ID, B_DATE, E_DATE, ORG (name), PROF (name), DOC_NOM, DOC_DATE, FAM, IMA, OTCH, STR_NOMER.
fb::Table oldPeriods(TDM& dm, int idn);
// Every KORR_STAJ column, ORG1 and PROF1 (the names), FAM, IMA, OTCH, STR_NOMER; by start date.
fb::Table conversionPeriods(TDM& dm, int idn);

// The two periods at the customer's own factory that most employees share.
enum class Preset { First, Second, Both };
// Adds the preset period(s) with the profession of the employee's latest conversion period at
// organisation 3, numbering each organisation's periods again in date order. False, and nothing
// added, when there is no such period (or its profession is not set).
bool addPresetPeriods(UnitOfWork& unit, int idn, Preset preset);
// ID = 1, 2, … in start-date order for the employee's periods at one organisation.
void renumberConversion(UnitOfWork& unit, int idn, int org);

// Deleting a period; the employee's mark of complete conversion periods (PERSONAL.KORR_STAJ)
// goes when no conversion period is left.
void removeOldPeriod(UnitOfWork& unit, int idn, int id);
void removeConversionPeriod(UnitOfWork& unit, int un); // and renumbers its organisation

// How many employees have their conversion periods complete.
int completedEmployees(TDM& dm);

} // namespace staj

// What the conversion export reads: the employer's row, and the employer's people of a year
// whose conversion periods are complete, with their periods. Values stay as the database gave
// them (NULL stays NULL), by column name.
namespace staj {

struct ConversionSource {
    // RABOTODAT row: NAIM_FULL, NAIM_SHORT, INN, KPP, PFR, ADRESS, DOLG_RUK, FIO_RUK, FIO_BUH
    fb::Table employer;
    fb::Table employees; // IDN, FAM, IMA, OTCH, STR_NOMER, INN, DATE_ROJ, P_SERIA, P_NOMER, AD_PFR, MESTO, POL
    // IDN, ID, B_DATE, E_DATE, ORG_NAME, PROF_NAME and the copied KORR_STAJ columns; by IDN, then
    // date. Of the same people, except that one without passport or address rows (not among
    // `employees`) may have periods here: the export leaves them out.
    fb::Table periods;
    // The people of the year with complete periods whom `employees` lacks for want of a passport
    // or an address row: IDN, FAM, IMA, OTCH, HAS_PASP, HAS_ADR (0 or 1); by IDN.
    fb::Table incomplete;
};
// One query each. A year in which the employer has no month columns yet has nobody to export.
ConversionSource loadConversionSource(TDM& dm, int year, int employer);

} // namespace staj
