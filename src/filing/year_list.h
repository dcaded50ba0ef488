#pragma once

class TDM;

// The year's person list of the view years (personal_<year>_<employer>) for the length of one
// statutory report: a batch run or another year than the working one may find no view, so it is
// made for the run and dropped after; a view that exists (the working year's) is left alone.
// Throws ExportError when the view cannot be made.
class YearList {
public:
    YearList(TDM& dm, int year, int employer);
    ~YearList();
    YearList(const YearList&) = delete;
    YearList& operator=(const YearList&) = delete;

    // The first year whose persons are listed through the per-year view.
    static constexpr int kFirstViewYear = 2006;

private:
    TDM& m_dm;
    int m_year, m_employer;
    bool m_made = false;
};
