/*
 * Fills the warehouse's two forms from their templates and saves them to the "Склад" sub-folder of
 * the request's output folder. Each writer runs its body through guarded, which turns database and
 * standard exceptions into failed results. The stock card puts named header cells first, then one
 * row per movement with the running balance from runningBalance, then a total row and a frame. The
 * balance sheet writes one numbered row per article.
 */
#include "warehouse/stock_reports.h"

#include "data/fb/db_error.h"
#include "reports/form_names.h"
#include "reports/frame_range.h"
#include "reports/report_template.h"
#include "warehouse/stock_rules.h"
#include "warehouse/stock_store.h"

#include <QDir>

namespace warehouse {

namespace {

// Sheet rows are 0-based here: the template's row 5 is 4.
constexpr int kFirstCardRow = 4;
// The sheet's rows start one row higher than the card's: the template's row 4.
constexpr int kFirstSheetRow = 3;

QString dayText(const QDate& d) {
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// mkpath runs on every save and succeeds when the folder already exists. The result wraps whatever
// saveAs returns.
ReportResult saved(ods::Document& doc, const QString& outDir, const QString& name) {
    const QString folder = QDir(outDir).filePath(kStockFolder);
    QDir().mkpath(folder);
    return ReportResult::wrote(doc.saveAs(QDir(folder).filePath(name)));
}

// An fb::DbError gives its message, and any other std::exception its what() text. Exceptions of
// other types are not caught here.
template <class Fill> ReportResult guarded(Fill fill) {
    try {
        return fill();
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace

QString stockCardFileName(const QString& article, const StockReportRequest& r) {
    // The two dates fill %3 and %4 in a single arg call, after the article name and number fill %1
    // and %2.
    return QStringLiteral("Карточка учета_%1 (№%2) с %3 по %4")
               .arg(fileNamePart(article))
               .arg(r.article)
               .arg(dayText(r.periodStart), dayText(r.day)) +
           employerPart(r.employer) + QStringLiteral(".ods");
}

QString balanceSheetFileName(const StockReportRequest& r) {
    return QStringLiteral("Ведомость остатков на ") + dayText(r.day) +
           (r.zeroLines ? QString() : QStringLiteral(" (без нулевых)")) + employerPart(r.employer) +
           QStringLiteral(".ods");
}

ReportResult writeStockCard(TDM& dm, const StockReportRequest& r) {
    return guarded([&] {
        const StockCardData data = readStockCard(dm, r.article, r.periodStart, r.day);
        std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(r.templatePath));
        doc->cellByName(QStringLiteral("naim")).setText(data.naim.trimmed());
        doc->cellByName(QStringLiteral("data")).setText(dayText(r.day));
        doc->cellByName(QStringLiteral("ostnach")).setNumber(data.opening);
        ods::Sheet sheet = doc->sheet(0);
        const std::vector<CardLine> lines = runningBalance(data.opening, data.movements);
        // Movements go to successive rows from kFirstCardRow, with the date in column 0, receipt
        // in 1, issue in 2 and balance in 3.
        int row = kFirstCardRow;
        for (const CardLine& l : lines) {
            sheet.cell(0, row).setText(dayText(l.movement.date));
            sheet.cell(1, row).setNumber(l.movement.in);
            sheet.cell(2, row).setNumber(l.movement.out);
            sheet.cell(3, row).setNumber(l.balance);
            ++row;
        }
        sheet.cell(2, row).setText(QStringLiteral("ИТОГО:"));
        // Without movements the total is the opening balance, so an idle article's card still ends
        // with its balance.
        sheet.cell(3, row).setNumber(lines.empty() ? data.opening : lines.back().balance);
        // The frame covers columns 0 to 3 from the first movement row down to the total row.
        FrameRange(sheet, 0, kFirstCardRow, 3, row);
        return saved(*doc, r.outDir, stockCardFileName(data.naim, r));
    });
}

ReportResult writeBalanceSheet(TDM& dm, const StockReportRequest& r) {
    return guarded([&] {
        const std::vector<SheetLine> lines = readBalanceSheet(dm, r.employer, r.day);
        std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(r.templatePath));
        doc->cellByName(QStringLiteral("data")).setText(dayText(r.day));
        ods::Sheet sheet = doc->sheet(0);
        int row = kFirstSheetRow;
        int number = 0;
        for (const SheetLine& l : lines) {
            ++number;
            // The number and the row advance for every article, even skipped ones. With balances
            // 5, 0 and 3 and no zero lines, rows 1 and 3 are filled and the middle row stays
            // empty. A negative balance is skipped as well.
            if (r.zeroLines || l.balance > 0) {
                sheet.cell(0, row).setNumber(double(number));
                sheet.cell(1, row).setText(l.naim.trimmed());
                sheet.cell(2, row).setNumber(l.balance);
            }
            ++row;
        }
        // With no articles nothing is framed, since row - 1 would lie above the first sheet row.
        if (!lines.empty())
            FrameRange(sheet, 0, kFirstSheetRow, 2, row - 1);
        return saved(*doc, r.outDir, balanceSheetFileName(r));
    });
}

} // namespace warehouse
