#pragma once

#include "reports/report_result.h"

#include <QString>

class TDM;

// The two reports of the pension-contribution shares window, filled from the stored transferred
// sums and the monthly ESN rows of a year and employer:
// - the proportional report (template "расчет взносов в ПФР.ods"): each employee's accrued
//   insurance and funded parts of every month multiplied by the month's share (transferred over
//   accrued), or as accrued when `accruedAmounts` is set;
// - the accrued-amounts report (template "Расчет взносов в ПФР (начислено).ods"): the accrued
//   amounts of the employees paid in September to November.
// Both list the whole year's list of the employer in its order and are saved in `outDir` under
// reportFileName.
namespace pfrshares {

inline const QString kProportionalTemplate = QStringLiteral("расчет взносов в ПФР.ods");
inline const QString kAccruedTemplate = QStringLiteral("Расчет взносов в ПФР (начислено).ods");

// The row of the first employee (0-based): rows 1 to 3 hold the year and the column titles.
inline constexpr int kFirstEmployeeRow = 3;

struct ReportRequest {
    int year = 0;
    int employer = 0;
    bool paidInAutumnOnly = false; // " Начислено = уплачено": the accrued-amounts report
    bool accruedAmounts = false;   // " Только то, что начислено": no shares applied
    QString formsDir;              // where the template is found
    QString outDir;                // where the report is saved ("FormsLocal")
};

// "расчет взносов в пфр_<year>_<employer>.ods" for the proportional report; the accrued amounts
// without shares and the accrued-amounts report each say so in their names, so that none of the
// three saves over another: "расчет взносов в пфр (только начислено)_…" and
// "расчет взносов в пфр (начислено = уплачено)_…".
QString reportFileName(const ReportRequest& request);

ReportResult writeReport(TDM& dm, const ReportRequest& request);

} // namespace pfrshares
