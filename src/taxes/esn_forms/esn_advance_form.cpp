/*
 * Fills the quarterly advance-payment form. write checks the quarter, the year and the employer,
 * then reads each month from January to the quarter's last. sumPeriods adds those months into
 * period totals, and writeBlock puts each total into the template's sheet in whole roubles, beside
 * the employee counts. The stage callback is told before each of the three long steps.
 * writeAdvance wraps write, so database and standard exceptions come back as a failed ReportResult
 * instead of propagating.
 */
#include "taxes/esn_forms/esn_advance_form.h"

#include "data/fb/db_error.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"
#include "taxes/esn_forms/esn_forms_store.h"

#include <QDir>

namespace esnforms {

namespace {

// The rate table splits the pension contributions by age between two groups in the years the
// form was made for; with another number of groups the bases are not split and print as 0.
constexpr int kFormGroups = 2;

// Writes the values down one column from firstRow, one row per period in the order sumPeriods
// fills them: year to date, the quarter, then each of its months, rounded with halves to even.
void writeBlock(ods::Sheet& sheet, int firstRow, int column, const std::array<Money, kPeriods>& values) {
    for (int p = 0; p < kPeriods; ++p)
        sheet.cell(column, firstRow + p).setNumber(printedRoubles(values[size_t(p)]));
}

ReportResult write(TDM& dm, const AdvanceRequest& r) {
    // The quarter is checked before any read; quarterMonths(5) would give months 13 to 15.
    if (r.quarter < 1 || r.quarter > 4)
        return ReportResult::failed(kWrongQuarter);
    if (r.year < kFirstFormYear)
        return ReportResult::failed(kOldYearRefused);
    const std::optional<EmployerOfForms> employer = readEmployer(dm, r.employer);
    if (!employer)
        return ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(r.employer));
    r.stage(QStringLiteral("Выборка начислений..."));
    const QuarterMonths q = quarterMonths(r.quarter);
    // Whether the bases are split depends on the employer's tax regime as well as the year.
    const bool splitBases = rateGroupCount(dm, r.year, employer->taxRegime) == kFormGroups;
    // Months are read only up to q.w, the quarter's last month, because every period ends there.
    const AdvanceYear months = readAdvanceMonths(dm, r.year, r.employer, q.w, splitBases);
    r.stage(QStringLiteral("Формирование матрицы..."));
    const AdvanceSheet s = sumPeriods(months, r.quarter);
    const EmployeeCounts counts = readEmployeeCounts(dm, r.year, r.employer, r.quarter);

    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(r.formsDir, kAdvanceTemplate));
    // The template is looked up again only to name it in the failure text.
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, kAdvanceTemplate)));
    r.stage(QStringLiteral("Формирование отчета..."));
    doc->cellByName(QStringLiteral("mens_old")).setNumber(double(counts.older));
    doc->cellByName(QStringLiteral("mens_young")).setNumber(double(counts.younger));
    ods::Sheet sheet = doc->sheet(0);
    writeBlock(sheet, kBaseRow, kOlderColumn, s.olderBase);
    writeBlock(sheet, kBaseRow, kYoungerColumn, s.youngerBase);
    writeBlock(sheet, kTotalRow, kOlderColumn, s.total1);
    writeBlock(sheet, kTotalRow, kYoungerColumn, s.total2);
    writeBlock(sheet, kInsuranceRow, kOlderColumn, s.insurance1);
    writeBlock(sheet, kInsuranceRow, kYoungerColumn, s.insurance2);
    writeBlock(sheet, kFundedRow, kOlderColumn, {}); // group 1 has no funded part
    writeBlock(sheet, kFundedRow, kYoungerColumn, s.funded2);
    // Column 4 of row 0 gets the employer's short name and the quarter, e.g. "2 кв." for quarter
    // 2.
    sheet.cell(4, 0).setText(employer->shortName + u' ' + QString::number(r.quarter) + QStringLiteral(" кв."));
    // The file is named by advanceFileName, so quarter 2 gives a name starting "ЕСН-2кв.",
    // followed by the year, the employer part and ".ods".
    return ReportResult::wrote(doc->saveAs(QDir(r.outDir).filePath(advanceFileName(r.quarter, r.year, r.employer))));
}

} // namespace

ReportResult writeAdvance(TDM& dm, const AdvanceRequest& request) {
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace esnforms
