/*
 * Fills one of two spreadsheet templates with a departing employee's earnings and saves the result
 * under the forms folder. writeCertificate wraps write, which checks the year and then reads the
 * employer and the person. It loads the template of the requested kind and fills the first sheet's
 * shared cells through fillCommon. It then fills the second sheet through fillOrdinary or
 * fillClosing. Both fillers label twelve rows per year block with labelYear before fillYearCells
 * reads those labels back into the first sheet's year cells, so that order must hold.
 */
#include "filing/dismissal/dismissal_certificate.h"

#include "data/fb/db_error.h"
#include "filing/dismissal/dismissal_settings.h"
#include "filing/dismissal/dismissal_store.h"
#include "filing/ndfl/ndfl_rules.h"
#include "payroll/sick_leave/sick_leave_store.h"
#include "payroll/sick_leave/sick_sheet.h"
#include "reports/form_names.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDir>

namespace dismissal {

namespace {

// Second-sheet rows and columns, 0-based as the engine counts.
constexpr int kLabelColumn = 2; // C
// Ordinary: the months of the first year on rows 16 to 27, of the second on 28 to 39; the pay
// outside the base in column F.
constexpr int kOrdinaryFirstRow = 16;
constexpr int kOutsideBaseColumn = 5;
// The last row of each ordinary block; its month label gives the year written to year1 and year2.
constexpr int kOrdinaryYearRows[] = {27, 39};
// Closing: the months of the three years on rows 9 to 20, 21 to 32 and 33 to 44; the accruals
// by kind in E to J.
constexpr int kClosingFirstRow = 9;
constexpr int kClosingFirstColumn = 4;
// One row inside each closing block (11 in 9 to 20, 26 in 21 to 32, 39 in 33 to 44); its label is
// read back for year1 to year3.
constexpr int kClosingYearRows[] = {11, 26, 39};

// Built once at start-up from kFirstYear; write returns it for any earlier working year.
const QString kRefusedYear = QStringLiteral("Справка на увольнение составляется за годы с %1-го.").arg(kFirstYear);

void fillCommon(ods::Document& doc, const Request& r, const Employer& e, const Person& p) {
    const auto text = [&](const char* name, const QString& value) {
        doc.cellByName(QString::fromLatin1(name)).setText(value);
    };
    doc.cellByName(QStringLiteral("data")).setDate(r.today);
    text("org", e.naimFull);
    text("org_inn", e.inn);
    text("fss_reg", e.fccReg);
    text("fss_podch", e.fccPodch);
    text("org_kpp", e.kpp);
    text("org_telefon", e.telefon);
    text("org_adr", e.adress);
    text("fio", p.fullName());
    text("pfr", p.strNomer);
    text("p_ser", p.pSeria);
    text("p_nom", p.pNomer);
    // A valid issue date goes before the issuing body with a blank between; otherwise the body
    // stands alone.
    text("p_kem", p.pDate.isValid() ? p.pDate.toString(QStringLiteral("dd.MM.yyyy")) + u' ' + p.pKem : p.pKem);
    const QStringList a = ndfl::addressElements(p.adPfr); // elements 2 to 10
    // Indexing up to a[8] needs at least nine elements from addressElements; element 2 is not
    // printed.
    text("ad_index", a[0]);
    text("ad_obl", a[1]);
    // The two elements are joined and simplified, so an empty one leaves no stray blank.
    text("ad_gorod", QStringList{a[3], a[4]}.join(u' ').simplified());
    text("ad_ul", a[5]);
    text("ad_dom", a[6]);
    text("ad_korp", a[7]);
    text("ad_kv", a[8]);
}

// An invalid date leaves the template's cell as it is.
void setDateOrEmpty(ods::Cell cell, const QDate& date) {
    if (date.isValid())
        cell.setDate(date);
}

// Writes the twelve month labels of one block in column C, rows firstRow to firstRow + 11.
void labelYear(ods::Sheet& sheet, int firstRow, int year) {
    for (int m = 1; m <= 12; ++m)
        sheet.cell(kLabelColumn, firstRow + m - 1).setText(sickleave::monthLabel(m, year));
}

// Named cells year1 to yearN take their year from labels already written on the second sheet, so
// this must run after the blocks are labelled.
void fillYearCells(ods::Document& doc, ods::Sheet& sheet, const int* rows, int count) {
    for (int i = 0; i < count; ++i)
        doc.cellByName(QStringLiteral("year%1").arg(i + 1))
            .setText(yearCellText(sheet.cell(kLabelColumn, rows[i]).text()));
}

void fillOrdinary(TDM& dm, ods::Document& doc, const Request& r, const Person& p) {
    ods::Sheet sheet = doc.sheet(1);
    doc.cellByName(QStringLiteral("data_1")).setDate(r.today);
    doc.cellByName(QStringLiteral("fio1")).setText(p.fullName());
    doc.cellByName(QStringLiteral("fio_podp1")).setText(QStringLiteral("фио главбуха"));
    const OrdinaryYears years = ordinaryYears(r.year);
    QList<int> shown{years.first};
    // Only a working year of 2009 has no second year; the second block is then never labelled, and
    // year2 gets whatever row 39 of the template holds.
    if (years.second)
        shown << years.second;
    for (int block = 0; block < shown.size(); ++block) {
        const int firstRow = kOrdinaryFirstRow + 12 * block;
        labelYear(sheet, firstRow, shown[block]);
        // Months without a row stay empty.
        for (const BaseMonth& m : readBaseMonths(dm, r.idn, shown[block], r.employer)) {
            if (m.month < 1 || m.month > 12)
                continue;
            // The base goes to named cells mes1 to mes24, so March of the second block is mes15;
            // the part of gross above the base goes in column F of that month's row.
            doc.cellByName(QStringLiteral("mes%1").arg(m.month + 12 * block)).setNumber(m.base);
            sheet.cell(kOutsideBaseColumn, firstRow + m.month - 1).setNumber(m.vsego - m.base);
        }
    }
    // The period covers the work records of the shown years only.
    const Period period = readPeriod(dm, r.idn, shown, r.employer);
    setDateOrEmpty(doc.cellByName(QStringLiteral("data1")), period.begin);
    setDateOrEmpty(doc.cellByName(QStringLiteral("data2")), period.end);
    fillYearCells(doc, sheet, kOrdinaryYearRows, 2);
}

void fillClosing(TDM& dm, ods::Document& doc, const Request& r) {
    ods::Sheet sheet = doc.sheet(1);
    const ClosingSettings settings = closingSettings(r.employer);
    for (int block = 0; block < 3; ++block) {
        // The blocks cover the working year and the two before it: for 2011 they are 2009, 2010
        // and 2011.
        const int year = r.year - 2 + block;
        const int firstRow = kClosingFirstRow + 12 * block;
        labelYear(sheet, firstRow, year);
        for (const sickleave::MonthAccruals& a : sickleave::readYearAccruals(dm, r.idn, year, r.employer)) {
            // In the working year, months after the employer's lastMonth stay empty: with
            // lastMonth 10, November and December are blank.
            if (a.month < 1 || a.month > 12 || (year == r.year && a.month > settings.lastMonth))
                continue;
            // Columns E to J, in order: gross, boln, pos15 plus pos3, rod plus srok, vihod,
            // dogovor.
            const Money values[] = {a.vsego, a.boln, a.pos15 + a.pos3, a.rod + a.srok, a.vihod, a.dogovor};
            for (int i = 0; i < 6; ++i)
                sheet.cell(kClosingFirstColumn + i, firstRow + a.month - 1).setNumber(values[i]);
        }
    }
    // The activity dates come from the employer's settings, not from work records as in the
    // ordinary certificate.
    setDateOrEmpty(doc.cellByName(QStringLiteral("data1")), settings.activityBegin);
    setDateOrEmpty(doc.cellByName(QStringLiteral("data2")), settings.activityEnd);
    fillYearCells(doc, sheet, kClosingYearRows, 3);
}

ReportResult write(TDM& dm, const Request& r) {
    // Every check runs before any file is touched: the year first, then the employer, then the
    // person.
    if (r.year < kFirstYear)
        return ReportResult::failed(kRefusedYear);
    const std::optional<Employer> employer = readEmployer(dm, r.employer);
    if (!employer)
        return ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(r.employer));
    const std::optional<Person> person = readPerson(dm, r.idn);
    if (!person)
        return ReportResult::failed(QStringLiteral("Сотрудник %1 не найден.").arg(r.idn));
    const bool closing = r.kind == Kind::Closing;
    std::optional<ods::Document> doc =
        loadReportTemplate(findTemplate(r.formsDir, closing ? kClosingTemplate : kOrdinaryTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, closing ? kClosingTemplate : kOrdinaryTemplate)));
    // The common cells go first, and the kind-specific filler then writes the second sheet.
    fillCommon(*doc, r, *employer, *person);
    if (closing)
        fillClosing(dm, *doc, r);
    else
        fillOrdinary(dm, *doc, r, *person);
    // The name comes back from the filled fio cell. The first arg fills %1 and %2 and the next two
    // fill %3 and %4, so year 2011 and month 5 end the name with _2011_5.ods.
    const QString name = QStringLiteral("Справка на увольнение %1%2_%3_%4.ods")
                             .arg(closing ? QStringLiteral("(закрытие) ") : QString(),
                                  doc->cellByName(QStringLiteral("fio")).text())
                             .arg(r.year)
                             .arg(r.month);
    const QString folder = QDir(r.formsDir).filePath(sickleave::kCertificatesFolder);
    // The certificates folder is created if missing; safeFileName cleans only the file name, not
    // the folder.
    QDir().mkpath(folder);
    return ReportResult::wrote(doc->saveAs(QDir(folder).filePath(safeFileName(name))));
}

} // namespace

OrdinaryYears ordinaryYears(int year) {
    // 2012 gives 2010 and 2011; 2010 gives 2009 and 2010; any other year is shown alone, with
    // second 0.
    if (year > 2010)
        return {year - 2, year - 1};
    if (year == 2010)
        return {year - 1, year};
    return {year, 0};
}

QString yearCellText(const QString& label) {
    const QString t = label.trimmed();
    if (t.isEmpty())
        return {};
    // Drops the first word and keeps four characters of the rest: "Декабрь 2010 г." gives "2010",
    // then "   2010 г.".
    return QStringLiteral("   ") + t.section(u' ', 1).left(4) + QStringLiteral(" г.");
}

ReportResult writeCertificate(TDM& dm, const Request& request) {
    // DbError is caught before std::exception so its own message is used; other exception types
    // pass through.
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

QString question(Kind kind) {
    return kind == Kind::Closing
               ? QStringLiteral("Распечатать Справку на увольнение при закрытии предприятия (на 3 года)?")
               : QStringLiteral("Распечатать Справку на увольнение (для расчета б/л)?");
}

QString savedMessage(const QString& path, Kind kind) {
    return QStringLiteral("Документ \"Справка на увольнение%1\" сохранён в \r\n")
               .arg(kind == Kind::Closing ? QStringLiteral(" (закрытие)") : QString()) +
           path;
}

} // namespace dismissal
