/*
 * Fills the bank tab's two spreadsheet forms from templates: the register of one payment document,
 * with a numbered row per payment line and a framed total, and one employee's payment history with
 * the requested year in its heading. Each function loads its template first and returns the
 * template's failure when that fails. It then reads the database inside a try block, so any thrown
 * exception becomes a failed ReportResult through failedRead. Both then create the "Прочие"
 * subfolder of the forms folder and save there under a name passed through safeFileName.
 */
#include "payroll/bank/bank_forms.h"

#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "payroll/bank/bank_store.h"
#include "reports/form_names.h"
#include "reports/frame_range.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDir>

namespace bank {

namespace {

// Sheet rows (0-based) of the register: line k at row k + 5, the column titles above.
constexpr int kRegisterTitleRow = 5;
// Of the history: line k at row k + 4, framed with the total.
constexpr int kHistoryFirstRow = 5;

// Both forms are saved in this subfolder, which may not exist yet; that is why each save is
// preceded by mkpath.
QString otherFolder(const QString& formsDir) { return QDir(formsDir).filePath(QStringLiteral("Прочие")); }

// A database error supplies its own message; any other exception's what() text is read as UTF-8.
ReportResult failedRead(const std::exception& e) {
    if (auto* db = dynamic_cast<const fb::DbError*>(&e))
        return ReportResult::failed(db->message());
    return ReportResult::failed(QString::fromUtf8(e.what()));
}

} // namespace

// With 3 lines, they go to rows 6, 7 and 8, "ИТОГО:" and the sum go to row 9, and the frame spans
// columns 0 to 3, rows 5 to 9. With no lines k stays 0, so the total row is 6 and the form is
// still saved with a zero sum.
ReportResult writeRegisterForm(TDM& dm, const RegisterFormRequest& r) {
    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(r.formsDir, kRegisterTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, kRegisterTemplate)));
    try {
        const QList<PaymentLine> lines = registerLines(dm, r.employer, r.description);
        ods::Sheet sheet = doc->sheet(0);
        sheet.cell(1, 2).setText(QStringLiteral("Платежное поручение № ") + r.orderNumber.trimmed() +
                                 QStringLiteral(" от ") + r.orderDate.toString(QStringLiteral("dd.MM.yyyy")));
        Money sum;
        int k = 0;
        for (const PaymentLine& line : lines) {
            ++k;
            sheet.cell(0, k + 5).setNumber(double(k));
            sheet.cell(1, k + 5).setText(line.fullName());
            sheet.cell(2, k + 5).setText(line.account);
            sheet.cell(3, k + 5).setNumber(line.amount);
            sum += line.amount;
        }
        sheet.cell(2, k + 6).setText(QStringLiteral("            ИТОГО:"));
        sheet.cell(3, k + 6).setNumber(sum);
        // The same accumulated sum fills the total cell and the heading, where it is printed with
        // two decimals.
        sheet.cell(1, 3).setText(QStringLiteral("на общую сумму: ") + sum.toString(2) + QStringLiteral(" руб."));
        FrameRange(sheet, 0, kRegisterTitleRow, 3, k + 6);
        // A document's description is unique within its employer only: the name carries both.
        const QString name = QStringLiteral("Реестр - ") + QString::number(r.year) + u' ' + r.month + u' ' + r.basis +
                             u' ' + r.documentDate.toString(QStringLiteral("dd.MM.yyyy")) + employerPart(r.employer) +
                             QStringLiteral(".ods");
        QDir().mkpath(otherFolder(r.formsDir));
        return ReportResult::wrote(doc->saveAs(QDir(otherFolder(r.formsDir)).filePath(safeFileName(name))));
    } catch (const std::exception& e) {
        return failedRead(e);
    }
}

// The result still passes through safeFileName in writeHistoryForm before it becomes a path.
QString historyFileName(const QString& fio, int idn, int employer) {
    return QStringLiteral("История выплат_%1 (№%2)").arg(fio).arg(idn) + employerPart(employer) + QStringLiteral(".ods");
}

// An idn with no personal row fails with "Работник не найден" before any cell is written. With 2
// history lines, they go to rows 5 and 6, the total to row 7, and the frame spans columns 0 to 1,
// rows 5 to 7. With no lines the total sits on row 5 in a one-row frame.
ReportResult writeHistoryForm(TDM& dm, const HistoryFormRequest& r) {
    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(r.formsDir, kHistoryTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, kHistoryTemplate)));
    try {
        const fb::Table person = dm.Temp.fetchAll(
            QStringLiteral("select fam, ima, otch, sberbank from personal where idn=?"), {r.idn});
        if (person.rows.empty())
            return ReportResult::failed(QStringLiteral("Работник не найден"));
        const fb::Row& p = person.rows.front();
        // simplified() trims and collapses the spaces that an empty part leaves; for example, no
        // patronymic gives "Фамилия Имя" rather than a trailing space.
        const QString fio = QStringList{p[0].toString().trimmed(), p[1].toString().trimmed(), p[2].toString().trimmed()}
                                .join(u' ')
                                .simplified();
        // These heading cells are found by name, so the template must define the names god, fio
        // and schet.
        doc->cellByName(QStringLiteral("god")).setText(QString::number(r.year) + QStringLiteral(" г."));
        doc->cellByName(QStringLiteral("fio")).setText(fio);
        doc->cellByName(QStringLiteral("schet")).setText(p[3].toString().trimmed());
        ods::Sheet sheet = doc->sheet(0);
        Money sum;
        int n = 0;
        for (const HistoryLine& line : paymentHistory(dm, r.employer, r.idn)) {
            ++n;
            sheet.cell(0, n + 4).setDate(line.date);
            sheet.cell(1, n + 4).setNumber(line.amount);
            sheet.cell(2, n + 4).setText(line.description);
            sum += line.amount;
        }
        sheet.cell(0, n + 5).setText(QStringLiteral("ИТОГО:"));
        sheet.cell(1, n + 5).setNumber(sum);
        FrameRange(sheet, 0, kHistoryFirstRow, 1, n + 5);
        QDir().mkpath(otherFolder(r.formsDir));
        return ReportResult::wrote(doc->saveAs(
            QDir(otherFolder(r.formsDir)).filePath(safeFileName(historyFileName(fio, r.idn, r.employer)))));
    } catch (const std::exception& e) {
        return failedRead(e);
    }
}

} // namespace bank
