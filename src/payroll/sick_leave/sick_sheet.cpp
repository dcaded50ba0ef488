/*
 * Builds one employee's sick-leave calculation sheet from its template and saves it under the
 * forms folder. writeSickSheet wraps write and turns database and standard exceptions into failed
 * results. write first reads the employee's name and then loads the template. It fills two
 * twelve-row blocks, each with month labels and that year's accruals, then writes the name and the
 * print time into named cells and saves. monthLabel is shared with other callers and expects a
 * month from 1 to 12.
 */
#include "payroll/sick_leave/sick_sheet.h"

#include "data/fb/db_error.h"
#include "payroll/sick_leave/sick_leave_store.h"
#include "reports/form_names.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDir>

namespace sickleave {

namespace {

// Indexed by month − 1. Each name keeps a trailing space, so monthLabel appends the year directly.
const char* const kMonthNames[] = {"Январь ", "Февраль ", "Март ",     "Апрель ",  "Май ",    "Июнь ",
                                   "Июль ",   "Август ",  "Сентябрь ", "Октябрь ", "Ноябрь ", "Декабрь "};

// Refuses before touching the template when no name is found, so an unknown idn never produces a
// file.
ReportResult write(TDM& dm, const SheetRequest& r) {
    const QString fio = readName(dm, r.idn).full();
    if (fio.isEmpty())
        return ReportResult::failed(QStringLiteral("Сотрудник %1 не найден.").arg(r.idn));
    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(r.formsDir, kSheetTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, kSheetTemplate)));
    ods::Sheet sheet = doc->sheet(0);
    for (int block = 0; block < 2; ++block) {
        // Example: for working year 2012, block 0 is 2010 on rows 8–19 and block 1 is 2011 on rows
        // 20–31.
        const int year = r.year - 2 + block;
        const int firstRow = kFirstMonthRow + 12 * block;
        for (int m = 1; m <= 12; ++m)
            sheet.cell(kMonthNameColumn, firstRow + m - 1).setText(monthLabel(m, year));
        // Months without a row stay as the template has them.
        for (const MonthAccruals& a : readYearAccruals(dm, r.idn, year, r.employer)) {
            // Rows with a month outside 1–12 are skipped, so firstRow + month − 1 never leaves its
            // twelve-row block.
            if (a.month < 1 || a.month > 12)
                continue;
            // Six columns from kFirstAccrualColumn. Some kinds are added together into one column
            // before writing.
            const Money values[] = {a.vsego, a.boln, a.pos15 + a.pos3, a.rod + a.srok, a.vihod + a.dopvih, a.dogovor};
            for (int i = 0; i < 6; ++i)
                sheet.cell(kFirstAccrualColumn + i, firstRow + a.month - 1).setNumber(values[i]);
        }
    }
    doc->cellByName(QStringLiteral("fio")).setText(fio);
    doc->cellByName(QStringLiteral("data")).setDateTime(r.now);
    // The name is read back from the "fio" cell, so the file name carries the text the sheet
    // holds.
    const QString name = QStringLiteral("Расчет б.листа %1_%2 %3.ods")
                             .arg(doc->cellByName(QStringLiteral("fio")).text())
                             .arg(r.year)
                             .arg(r.now.date().toString(QStringLiteral("dd.MM.yyyy")));
    const QString folder = QDir(r.formsDir).filePath(kCertificatesFolder);
    QDir().mkpath(folder);
    return ReportResult::wrote(doc->saveAs(QDir(folder).filePath(safeFileName(name))));
}

} // namespace

// Expects month in 1–12, since kMonthNames has exactly twelve entries.
QString monthLabel(int month, int year) {
    return QString::fromUtf8(kMonthNames[month - 1]) + QString::number(year) + QStringLiteral(" г.");
}

ReportResult writeSickSheet(TDM& dm, const SheetRequest& request) {
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

QString sheetSavedMessage(const QString& path) {
    return QStringLiteral("Документ \"Расчет Б/листа\" сохранён в \r\n") + path;
}

} // namespace sickleave
