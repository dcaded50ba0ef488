#pragma once

#include "reports/report_result.h"

#include <QDateTime>
#include <QString>

class TDM;

// The sick-leave calculation sheet of one employee ("расчет бл.ods"): the month names of the two
// calendar years before the working year, the employee's name and the time of printing, and the
// accruals of each month by kind; the template's own formulas complete the calculation. Saved in
// the forms folder's "Справки" as "Расчет б.листа <fio>_<year> <dd.mm.yyyy>.ods". The button
// "Расчет Б/л" of the payroll page and `veltron-cli sick-sheet` make it.
namespace sickleave {

inline const QString kSheetTemplate = QStringLiteral("расчет бл.ods");
inline const QString kCertificatesFolder = QStringLiteral("Справки");

// Sheet rows and columns, 0-based as the engine counts: the months of the first year on rows
// 8 to 19, of the second on rows 20 to 31; the month names in column B, the accruals in E to J.
inline constexpr int kFirstMonthRow = 8;
inline constexpr int kMonthNameColumn = 1;
inline constexpr int kFirstAccrualColumn = 4;

struct SheetRequest {
    int idn = 0;
    int year = 0; // the working year; the sheet shows year − 2 and year − 1
    int employer = 0;
    QString formsDir;
    QDateTime now = QDateTime::currentDateTime();
};

// The path saved, or why nothing was (the template unusable, no such employee, a database error).
ReportResult writeSickSheet(TDM& dm, const SheetRequest& request);

// "Документ \"Расчет Б/листа\" сохранён в \r\n" + path.
QString sheetSavedMessage(const QString& path);

// "Январь 2010 г." … : a month's label as the sick-leave sheet and the certificates write it.
QString monthLabel(int month, int year);

} // namespace sickleave
