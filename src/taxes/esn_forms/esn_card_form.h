#pragma once

#include "reports/report_result.h"

#include <QString>

class TDM;

// The individual social-tax card of one employee (template "Индивидуальная карточка ЕСН.ods"):
// the person in the template's named cells, and a row per month from January to the working
// month from the employee's stored ESN rows at the employer. Saved as cardFileName (esn_forms.h)
// in the folder "Индивидуальные карты ЕСН" of `outDir`, which is made when missing. The payroll
// page's button "Инд. карта ЕСН" and `veltron-cli esn-card` make it.
namespace esnforms {

inline const QString kCardTemplate = QStringLiteral("Индивидуальная карточка ЕСН.ods");
inline const QString kCardFolder = QStringLiteral("Индивидуальные карты ЕСН");

struct CardRequest {
    int idn = 0;
    int year = 0;
    int month = 0; // the last month printed (the working month)
    int employer = 0;
    QString formsDir; // where the template is found
    QString outDir;   // the folder of finished forms ("FormsLocal")
};

ReportResult writeCard(TDM& dm, const CardRequest& request);

// "Документ \"Инд. карточка ЕСН\" сохранён в " + line break + the path under `shownDir` (the
// setting "Forms", the folder as the other workstations reach it).
QString cardSavedMessage(const QString& savedPath, const QString& outDir, const QString& shownDir);

} // namespace esnforms
