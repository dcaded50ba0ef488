#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

class TDM;

// The warehouse's two forms, filled from their templates and saved in the sub-folder "Склад" of
// the output folder; no dialog. The page "Склад" and `veltron-cli stock` fill the request and show
// or print the result.
namespace warehouse {

inline const QString kStockCardTemplate = QStringLiteral("склад карта.ods");
inline const QString kBalanceSheetTemplate = QStringLiteral("склад ведомость.ods");
inline const QString kStockFolder = QStringLiteral("Склад");

struct StockReportRequest {
    int employer = 0;
    int article = 0;       // the stock card's article (SPR_ART_SKLAD.IDN)
    QDate day;             // the day of the balances
    QDate periodStart;     // the stock card's first day (cardPeriodStart)
    bool zeroLines = true; // the balance sheet also fills the articles with nothing in stock
    QString templatePath;
    QString outDir; // the folder of finished forms; they go to its "Склад"
};

// "Печать карточки": the article's movements of the period with the running balance from the
// balance before it, the total under them; saved under stockCardFileName.
ReportResult writeStockCard(TDM& dm, const StockReportRequest& request);

// "Печать остатков": every article of the employer with its number and balance on the day (without
// zero lines an article with nothing in stock keeps its numbered row empty); saved under
// balanceSheetFileName.
ReportResult writeBalanceSheet(TDM& dm, const StockReportRequest& request);

// The names the two forms are saved under, each unique to what the form holds: the article
// (two employers' lists may hold articles of one name), its period and the employer;
// "Карточка учета_<article> (№<idn>) с <dd.mm.yyyy> по <dd.mm.yyyy> работодатель N.ods" and
// "Ведомость остатков на <dd.mm.yyyy>[ (без нулевых)] работодатель N.ods".
QString stockCardFileName(const QString& article, const StockReportRequest& request);
QString balanceSheetFileName(const StockReportRequest& request);

} // namespace warehouse
