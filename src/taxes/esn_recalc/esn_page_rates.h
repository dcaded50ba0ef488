#pragma once

#include <QString>

#include <optional>
#include <vector>

class TDM;

// The rate captions of the page "Суммы ЕСН" for the working year: the pension percents of each
// age group and the social and medical insurance percents, read from TYPE_STRAH (men's rows of
// the employer's regime, in the order of their birth-date ranges).
namespace esnrecalc {

// One men's rate row of the year, percents as stored.
struct PageRateRow {
    double strah = 0, nakop = 0, fcc = 0, fomc = 0, tomc = 0, fedB = 0, fccNp = 0;
};

// What the page shows; the label names are the page's.
struct PageRateCaptions {
    QString LabOldMan, Lab_S_1, Lab_N_1, Lab_S_2, Lab_N_2;
    QString Lab_FCC, Lab_FFOMC, Lab_TFOMC, Lab_FedB, Lab_FCC_NP, Lab_OMC;
    bool thirdGroup = false; // Lab_S_2, Lab_N_2 and the boxes s11, nak3 are shown
};

// The captions from the year's number of age groups and its rows. The pension labels of the
// groups the year lacks keep their texts (empty here); the insurance labels come from the row
// after the age groups' rows (the first when the year has neither two nor three groups).
PageRateCaptions pageRateCaptions(int groups, const std::vector<PageRateRow>& rows);

// Read for the year and the employer's regime; nothing when the year has no rows (the captions
// then keep their texts). Throws fb::DbError.
std::optional<PageRateCaptions> readPageRateCaptions(TDM& dm, int year, int taxRegime);

// The hint of the page's box `Komp` for the year: a text for 2011, an empty one for 2010,
// nothing (left as it is) for other years.
std::optional<QString> compensationHint(int year);

} // namespace esnrecalc
