/*
 * Builds a pension-share report: write loads the template, fills one row per employee with twelve
 * months of insurance and funded amounts and their total formulas, and saves it. writeReport wraps
 * write and turns a database or standard exception into a failed ReportResult, so callers see only
 * results.
 */
#include "taxes/pension_shares/pension_shares_report.h"

#include "data/fb/db_error.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"
#include "taxes/pension_shares/pension_shares_store.h"

#include <QDir>

namespace pfrshares {

namespace {

ReportResult write(TDM& dm, const ReportRequest& r) {
    // The " Начислено = уплачено" box alone selects the accrued-amounts report and its template.
    const bool accruedReport = r.paidInAutumnOnly;
    const std::vector<PersonAccrued> people = readYearAccruals(dm, r.year, r.employer);
    // The accrued-amounts report applies no shares; the proportional one reads them from what
    // is stored now.
    MonthShares shares;
    // Shares are applied only when neither box is checked. Otherwise the stored transfers are not
    // read at all.
    const bool applyShares = !accruedReport && !r.accruedAmounts;
    if (applyShares)
        shares = monthShares(readTransfers(dm, r.year, r.employer), readAccruedTotals(dm, r.year, r.employer));

    std::optional<ods::Document> doc =
        loadReportTemplate(findTemplate(r.formsDir, accruedReport ? kAccruedTemplate : kProportionalTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, accruedReport ? kAccruedTemplate : kProportionalTemplate)));
    ods::Sheet sheet = doc->sheet(0);
    // Cells are addressed as column then row, so the year goes into A1.
    sheet.cell(0, 0).setText(QStringLiteral("Год: ") + QString::number(r.year));

    int d = 0;
    for (const PersonAccrued& p : people) {
        // In the accrued report, employees with no positive autumn pay are skipped.
        if (accruedReport && p.autumnPay <= Money())
            continue;
        // d counts only the employees printed, so rows stay contiguous. The first printed employee
        // lands on 0-based row 3.
        ++d;
        const int row = d + kFirstEmployeeRow - 1;
        sheet.cell(0, row).setText(p.fio);
        for (int m = 1; m <= 12; ++m) {
            const MonthAccrued& a = p.months[size_t(m - 1)];
            // January's insurance amount goes into column 13 (N) and its funded amount into column
            // 14 (O).
            sheet.cell(insuranceColumn(m), row)
                .setNumber(applyShares ? sharedAmount(a.insurance, shares.insurance[size_t(m - 1)]) : a.insurance);
            sheet.cell(fundedColumn(m), row)
                .setNumber(applyShares ? sharedAmount(a.funded, shares.funded[size_t(m - 1)]) : a.funded);
        }
        // The formulas use the spreadsheet's 1-based row number, so row 3 is written as row 4.
        for (const FormulaCell& f : rowFormulas(row + 1, accruedReport))
            sheet.cell(f.column, row).setFormula(f.formula);
    }
    return ReportResult::wrote(doc->saveAs(QDir(r.outDir).filePath(reportFileName(r))));
}

} // namespace

QString reportFileName(const ReportRequest& r) {
    // When both boxes are checked the autumn name wins, matching the report that write chooses.
    const QString kind = r.paidInAutumnOnly ? QStringLiteral(" (начислено = уплачено)")
                         : r.accruedAmounts ? QStringLiteral(" (только начислено)")
                                            : QString();
    return QStringLiteral("расчет взносов в пфр%1_%2_%3.ods").arg(kind).arg(r.year).arg(r.employer);
}

ReportResult writeReport(TDM& dm, const ReportRequest& request) {
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace pfrshares
