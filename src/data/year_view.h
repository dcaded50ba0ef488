#pragma once

#include <QString>

class TDM;

// The per-year employee view PERSONAL_<year>_<employer>: the persons whose TABEL_RAB month
// flags for that year and employer hold a "1", with their PERS_EXT row of the year. On the
// embedded database it is dropped before the working year or employer changes and created again
// afterwards. Through a server the views are shared by the workstations: made when missing,
// without waiting, and never dropped (another workstation's list may stand on it).

QString yearViewName(int year, int employer); // "personal_2012_1"
// The CREATE VIEW statement, nine lines.
QString createYearViewSql(int year, int employer);
// The same persons and columns as the view, as a derived table named `alias` for a FROM clause:
// "(select distinct ...) p (IDN,INN,...)". Batch runs and reports read the year through it, so
// they need no view and make no DDL of their own (a run killed in the middle of creating or
// dropping a view could leave the system tables damaged).
QString yearPersonsSource(int year, int employer, const QString& alias);

// Creates the view of `CurrYear` for the employer: drops an old one first, then creates it, each
// in a unit of work of its own, and writes the statement to the base log. Failures are written
// to the error log and never stop the user. Call after the grids have let go of the view.
void CreateYearView(TDM& dm, int employer);
// The same for another year (batch commands, which leave the working year alone).
void CreateYearView(TDM& dm, int employer, int year);

// Drops the view of `CurrYear` for the employer. When the drop fails, the registry remembers the
// view (Common\Need_Drop_View) so that it can be dropped later; nothing is shown. The scratch
// statements are released and the browse transaction restarted first (either keeps the view in
// use); the caller closes its own queries over the view before.
void DropYearView(TDM& dm, int employer);
void DropYearView(TDM& dm, int employer, int year);

// A year item of the "Период" menu: drops the view of the old year (when an employer is chosen
// and the old year had one), makes `year` the working year, creates its view (from 2006) and
// returns the new query text of the employee grid. The caller closes the grid's query before
// and reopens it with the text after.
QString chooseWorkingYear(TDM& dm, int year);
