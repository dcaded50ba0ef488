#pragma once

#include <QString>

class TDM;
class UnitOfWork;

// The months a person works for each employer: TABEL_RAB.RAB<employer> of the person's row of
// the year, twelve "0"/"1" characters, January first.

// The months of `employer`; empty when the person has no row for the year or none for that
// employer. Adds the employer's column first if the database has not met the employer yet.
// Throws on failure.
QString worksInMonths(TDM& dm, int idn, int year, int employer);

// Replaces the months of `employer` in the person's row of the year, inside `unit`.
void setWorksInMonths(UnitOfWork& unit, int idn, int year, int employer, const QString& months);
