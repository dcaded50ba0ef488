#pragma once

#include "reports/report_result.h"

#include <QString>

class TDM;

// The piece-work forms, filled from their templates and saved; no dialog. The windows and
// `veltron-cli piecework-report` fill the request and show or print the result.
namespace piecework {

inline const QString kPayCardTemplate = QStringLiteral("карта расчета зп сдельщиков.ods");
inline const QString kArticleReportTemplate = QStringLiteral("отчет по артикулам.ods");
inline const QString kGridReportTemplate = QStringLiteral("шахматка фио-артикул.ods");

struct PieceworkReportRequest {
    int year = 0;
    int month = 0;
    int employer = 0;
    int idn = 0;          // the pay card's employee
    QString templatePath; // the template file
    QString outDir;       // the folder of finished reports ("FormsLocal")
    QString firmName;     // the report by article's first line; the grid's employer
    int brigade = 0;      // the grid's brigade (SPR_BRIG.IDN)
    QString brigadeName;
};

// "Инд. карта ЗП": the employee's output rows with their totals, the bonus summary below them,
// the month's salary-card figures of this employer, saved in "Карты расчетов ЗП" of the folder.
ReportResult writePayCard(TDM& dm, const PieceworkReportRequest& request);
// "Выработка по артикулам за месяц": pieces and pay by article of this employer, saved in
// "Отчеты" of the folder.
ReportResult writeArticleReport(TDM& dm, const PieceworkReportRequest& request);

// "Шахматка ФИО-Артикул": the pieces of every employee with output by the article names of the
// brigade, saved in "Отчеты" of the folder.
ReportResult writeGridReport(TDM& dm, const PieceworkReportRequest& request);

// The names the reports are saved under, each unique to what the report holds:
// "Отчет по артикулам <year>_<month> работодатель N.ods",
// "Шахматка ФИО-Артикул <employer>_<year>_<month>_<brigade> (№<brigade's number>).ods".
QString articleReportFileName(int year, int month, int employer);
QString gridReportFileName(int year, int month, int employer, const QString& brigadeName, int brigadeNumber);

} // namespace piecework
