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

// The year's person view for the length of one batch run or report: a run for another year than
// the working one may find no view, so it is made for the run and dropped after; a view that
// exists (the working year's, or one another run keeps) is left alone. Years before 2006 have
// no view and need none.
class ScopedYearView {
public:
    ScopedYearView(TDM& dm, int year, int employer);
    ~ScopedYearView();
    ScopedYearView(const ScopedYearView&) = delete;
    ScopedYearView& operator=(const ScopedYearView&) = delete;

    // Whether the year's persons can be read (false only when a needed view could not be made).
    bool available() const { return m_available; }

private:
    TDM& m_dm;
    int m_year, m_employer;
    bool m_made = false;
    bool m_available = true;
};
