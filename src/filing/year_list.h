#pragma once

#include "data/year_view.h"

class TDM;

// The year's person list of a statutory report: the year's view for the run
// (`ScopedYearView`), and an error that stops the report when it cannot be made.
// Throws ExportError then.
class YearList {
public:
    YearList(TDM& dm, int year, int employer);

private:
    ScopedYearView m_view;
};
