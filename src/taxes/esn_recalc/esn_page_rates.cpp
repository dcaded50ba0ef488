/*
 * Builds the rate captions of the page "Суммы ЕСН". readPageRateCaptions takes the group count
 * from the largest IDN of the year's men's rows for the regime. It reads those rows ordered by
 * start date, and pageRateCaptions turns them into whole-percent pension labels and one-decimal
 * insurance labels. A NULL or non-numeric count gives nothing, so the page keeps its texts.
 */
#include "taxes/esn_recalc/esn_page_rates.h"

#include "data/TDM.h"

namespace esnrecalc {

namespace {

// Rounds to a whole percent: 22.0 gives "22%".
QString whole(double percent) {
    return QString::number(percent, 'f', 0) + u'%';
}

// One decimal with a comma, as the office reads percents.
QString oneDecimal(double percent) {
    // For example, 2.9 gives "2,9"; the caller adds the percent sign.
    return QString::number(percent, 'f', 1).replace(u'.', u',');
}

} // namespace

PageRateCaptions pageRateCaptions(int groups, const std::vector<PageRateRow>& rows) {
    PageRateCaptions c;
    size_t at = 0;
    // A missing row reads as zeros, so having fewer rows than groups prints "0%" instead of
    // indexing past the end.
    const auto row = [&](size_t i) { return i < rows.size() ? rows[i] : PageRateRow{}; };
    // With three groups the pension labels take rows 0, 1 and 2, and the insurance labels row 2.
    // With two groups the insurance labels take row 1; with any other count, row 0.
    if (groups == 2 || groups == 3) {
        c.LabOldMan = whole(row(0).strah);
        c.Lab_S_1 = whole(row(1).strah);
        c.Lab_N_1 = whole(row(1).nakop);
        at = 1;
        c.thirdGroup = groups == 3;
        if (c.thirdGroup) {
            c.Lab_S_2 = whole(row(2).strah);
            c.Lab_N_2 = whole(row(2).nakop);
            at = 2;
        }
    }
    const PageRateRow r = row(at);
    c.Lab_FCC = QStringLiteral("ФСС ") + oneDecimal(r.fcc) + u'%';
    c.Lab_FFOMC = QStringLiteral("ФФОМС ") + oneDecimal(r.fomc) + u'%';
    c.Lab_TFOMC = QStringLiteral("TФОМС ") + oneDecimal(r.tomc) + u'%'; // a Latin T, as the page always showed it
    c.Lab_FedB = oneDecimal(r.fedB) + u'%';
    c.Lab_FCC_NP = QStringLiteral("ФСС НИиПЗ ") + oneDecimal(r.fccNp) + u'%';
    // The sum of the two medical rates: 1.1 and 2.0 give "всего 3,1%".
    c.Lab_OMC = QStringLiteral("всего ") + oneDecimal(r.fomc + r.tomc) + u'%';
    return c;
}

std::optional<PageRateCaptions> readPageRateCaptions(TDM& dm, int year, int taxRegime) {
    // Each regime has its own rows: only the employer's are the page's.
    const fb::Value groups = dm.Temp.scalar(
        QStringLiteral("select max(idn) from type_strah where god=? and pol=\"1\" and type_nalog=?"),
        {QString::number(year), taxRegime});
    bool number = false;
    const int count = groups.toString().trimmed().toInt(&number);
    // Temp is closed on both the early return and the full read.
    if (groups.isNull() || !number) {
        dm.Temp.close();
        return std::nullopt;
    }
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select strah, nakop, fcc, fomc, tomc, fed_b, fcc_np from type_strah where god=? and"
                       " pol=\"1\" and type_nalog=? order by date_start"),
        {QString::number(year), taxRegime});
    dm.Temp.close();
    std::vector<PageRateRow> rows;
    for (const fb::Row& r : t.rows)
        rows.push_back({r[0].toDouble(), r[1].toDouble(), r[2].toDouble(), r[3].toDouble(), r[4].toDouble(),
                        r[5].toDouble(), r[6].toDouble()});
    return pageRateCaptions(count, rows);
}

// 2011 gets the hint text, 2010 gets an empty text, and other years get nothing.
std::optional<QString> compensationHint(int year) {
    if (year == 2011)
        return QStringLiteral("Не учитывается для скидки");
    if (year == 2010)
        return QString();
    return std::nullopt;
}

} // namespace esnrecalc
