#pragma once

#include "core/money.h"
#include "reports/report_result.h"

#include <QDateTime>
#include <QString>

#include <array>

class TDM;

// The month's payroll for the accounting system: the seven totals of the window
// "Экспорт данных в систему 1С:Предприятие 8.2" and the exchange file's header filled from its
// template. The window and `veltron-cli export-accounting` run it.
namespace bank {

// "Выплачено через Банк:", "Больничные (соцстрах):", "Б/листы (2 дня предпр):",
// "Профсоюзные взносы:", "Удержано подох. налога:", "Получено в кассе:", "По исполнит. листам:".
using MonthTotals = std::array<Money, 7>;
MonthTotals monthTotals(TDM& dm, int employer, int year, int month);

struct ExchangeRequest {
    int employer = 0;
    int year = 0, month = 0;
    QString templatePath; // the header template with its placeholders
    QString outDir;       // where ExportTo1C_<year>_<MM>.xml is created
    QString headerPath;   // the filled header
    QDateTime now = QDateTime::currentDateTime();
};

inline const QString kNoTemplate = QStringLiteral("Отсутствует шаблон! Выход..");

// Creates the (empty) export file and writes the filled header, each under a temporary name moved
// into place together; nothing is written when the template is missing. The paths written: the
// export file, then the header.
ReportResult writeAccountingExchange(TDM& dm, const ExchangeRequest& request);

} // namespace bank
