#pragma once

#include "core/money.h"
#include "data/period_totals.h"
#include "reports/report_result.h"

#include <QHash>
#include <QString>

// The summary form "свод есн" of the page "Суммы ЕСН": the period's totals as the page shows them,
// one value a row in column B of the first sheet.
namespace esnrecalc {

inline const QString kSummaryTemplate = QStringLiteral("свод есн.ods");

struct SummaryRequest {
    QString periodText;           // the entry of the page's period list, e.g. "1 квартал"
    int year = 0;
    int employer = 0;             // whose totals they are (the form's name says it)
    QHash<QString, Money> boxes;  // the page's amount boxes by name (`Zp`, `Baza` …); a missing one is 0
    QString templatePath;
    QString outDir;               // the folder of finished forms ("FormsLocal")
};

// The page's boxes in the rows of column B that show them (row 4 `Zp` … row 41 `FCC_NPiPS`).
struct SummaryCell {
    int row; // 1-based, as the sheet numbers it
    const char* box;
};
extern const SummaryCell kSummaryCells[34];

// The page's boxes as the period's totals fill them (the batch form has no page to read). The box
// `Baza2` has no total behind it and stays 0, as it does on the page.
QHash<QString, Money> summaryBoxes(const PeriodTotals& totals);

// "свод есн - <period> <year> г. работодатель N.ods"
QString summaryFileName(const QString& periodText, int year, int employer);

// Fills the template and saves it in the output folder; shows nothing.
ReportResult writeSummaryForm(const SummaryRequest& request);

} // namespace esnrecalc
