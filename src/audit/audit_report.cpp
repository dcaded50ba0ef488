/*
 * Fills the audit form with a result and saves it, optionally also as PDF. writeAuditForm loads
 * the template from the forms folder and writes the period and summary into named cells. It then
 * writes one sheet row per finding, frames the table and saves under the name formPath builds from
 * the request. writeAuditPdf first runs writeAuditForm and converts only a form that was saved. A
 * missing template, a thrown error or a failed conversion comes back as a failed ReportResult, not
 * as an exception.
 */
#include "audit/audit_report.h"

#include "reports/frame_range.h"
#include "reports/pdf_export.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDir>

namespace audit {

namespace {

// Sheet rows (0-based): the column titles, then one row per finding.
constexpr int kTitleRow = 3;
// Findings start right under the title row. The frame's last row is kTitleRow plus the finding
// count, which equals the last row written only while these two rows stay adjacent.
constexpr int kFirstRow = 4;
// Six columns, filled in this order: employee, month, check, figure, stored value, expected value.
constexpr int kLastColumn = 5; // A … F

} // namespace

QString periodText(const AuditRequest& r) {
    // A single month is named alone; any range, the whole year too, is named as first … last.
    const QString months = r.firstMonth == r.lastMonth
                               ? QStringLiteral("месяц %1").arg(r.firstMonth)
                               : QStringLiteral("месяцы %1 … %2").arg(r.firstMonth).arg(r.lastMonth);
    return QStringLiteral("%1 год, %2, работодатель %3").arg(r.year).arg(months).arg(r.employer);
}

QString summaryText(const AuditResult& result) {
    return QStringLiteral("Проверено работнико-месяцев: %1, расхождений: %2")
        .arg(result.employeeMonths)
        .arg(result.findings.size());
}

QString employeeText(const Finding& f) { return QStringLiteral("%1  %2").arg(f.idn).arg(f.name); }

QString monthText(const Finding& f) { return f.month > 0 ? QString::number(f.month) : QString(); }

QString formPath(const QString& formsDir, const AuditRequest& r) {
    QString name = QStringLiteral("Самопроверка_%1").arg(r.year);
    // The whole year 1 … 12 gets no suffix. For 2012 this gives Самопроверка_2012.ods; month 3
    // alone gives Самопроверка_2012_3.ods; months 4 … 6 give Самопроверка_2012_4-6.ods.
    if (r.firstMonth == r.lastMonth)
        name += QStringLiteral("_%1").arg(r.firstMonth);
    else if (r.firstMonth != 1 || r.lastMonth != 12)
        name += QStringLiteral("_%1-%2").arg(r.firstMonth).arg(r.lastMonth);
    return QDir(formsDir).filePath(name + QStringLiteral(".ods"));
}

ReportResult writeAuditForm(const AuditResult& result, const AuditRequest& request, const QString& formsDir) {
    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(formsDir, kAuditTemplate));
    // The template path is looked up again only here, so the failure message can name it.
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(formsDir, kAuditTemplate)));
    try {
        doc->cellByName(QStringLiteral("period")).setText(periodText(request));
        doc->cellByName(QStringLiteral("summary")).setText(summaryText(result));
        ods::Sheet sheet = doc->sheet(0);
        int row = kFirstRow;
        for (const Finding& f : result.findings) {
            sheet.cell(0, row).setText(employeeText(f));
            // A finding about the whole year has month 0, and its month cell is left empty instead
            // of showing 0.
            if (f.month > 0)
                sheet.cell(1, row).setNumber(f.month);
            sheet.cell(2, row).setText(checkTitle(f.check));
            sheet.cell(3, row).setText(f.what);
            sheet.cell(4, row).setText(f.stored);
            sheet.cell(5, row).setText(f.expected);
            ++row;
        }
        // With 3 findings, rows 4 … 6 are written and the frame ends at row 3 + 3 = 6.
        FrameRange(sheet, 0, kTitleRow, kLastColumn, kTitleRow + int(result.findings.size()));
        return ReportResult::wrote(doc->saveAs(formPath(formsDir, request)));
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

ReportResult writeAuditPdf(const AuditResult& result, const AuditRequest& request, const QString& formsDir) {
    const ReportResult form = writeAuditForm(result, request, formsDir);
    if (!form.ok())
        return form;
    // Every path the form step returned is converted. Only the first PDF is reported, because one
    // form was written.
    const PdfConversion pdf = convertToPdf(form.paths);
    if (!pdf.ok())
        return ReportResult::failed(pdf.error);
    return ReportResult::wrote(pdf.pdfs.first());
}

} // namespace audit
