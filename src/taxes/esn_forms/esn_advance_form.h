#pragma once

#include "reports/report_result.h"

#include <QString>

#include <functional>

class TDM;

// The quarterly calculation of advance payments of the pension contributions (template
// "КНД 1151058 лист 5.ods"): the bases and contributions of the older (age groups 1 and 2) and
// the younger (group 3) employees from the start of the year, for the quarter and for each of its
// months, in whole roubles, with the employee counts. Saved as advanceFileName (esn_forms.h) in
// `outDir`. The
// button "  Расчет авансовых платежей по страховым взносам" of the page "Суммы ЕСН" and
// `veltron-cli esn-advance` make it.
namespace esnforms {

inline const QString kAdvanceTemplate = QStringLiteral("КНД 1151058 лист 5.ods");

struct AdvanceRequest {
    int year = 0;
    int quarter = 0; // 1 to 4
    int employer = 0;
    QString formsDir; // where the template is found
    QString outDir;   // where the form is saved (the setting "Forms")
    // Told each stage as it begins ("Выборка начислений...", …), for the status bar.
    std::function<void(const QString&)> stage = [](const QString&) {};
};

ReportResult writeAdvance(TDM& dm, const AdvanceRequest& request);

} // namespace esnforms
