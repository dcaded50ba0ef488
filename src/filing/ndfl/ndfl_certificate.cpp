/*
 * Fills an ODS template for each employee: either the 2-НДФЛ certificate or the 1-НДФЛ tax card.
 * write reads the employer, the people, their income rows and their deductions once. For each
 * person it then loads a fresh copy of the template, fills named cells through Filler and saves
 * the file under a name built from the filled fio cell, idn, year, month and employer. If the
 * template fails to load, there are too many deductions, or a store call throws, the whole run
 * ends with a failed result, and the paths of files saved before that point are not returned.
 */
#include "filing/ndfl/ndfl_certificate.h"

#include "data/fb/db_error.h"
#include "exports/export_error.h"
#include "filing/ndfl/ndfl_rules.h"
#include "filing/ndfl/ndfl_store.h"
#include "reports/form_names.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDir>

#include <array>

namespace ndfl {

namespace {

// The form has this many lines for standard deductions (two rows of four).
constexpr int kDeductionLines = 8;

// Pads to two digits with a leading zero: 7 gives "07" and 12 gives "12".
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

// Writes a text or number into a cell found by its name in the template. It keeps only a
// reference, so the document must outlive the Filler.
class Filler {
public:
    Filler(ods::Document& doc) : m_doc(doc) {}
    void text(const QString& name, const QString& value) { m_doc.cellByName(name).setText(value); }
    void number(const QString& name, Money value) { m_doc.cellByName(name).setNumber(value); }

private:
    ods::Document& m_doc;
};

// Fills the certificate: header and date, employer, person and address, one line per income row,
// up to kDeductionLines deduction lines, and the year's totals.
void fill(ods::Document& doc, const CertificateRequest& r, const Employer& employer, const Person& p,
          const QList<IncomeRow>& rows, const QList<Deduction>& deductions) {
    Filler f(doc);
    f.text(QStringLiteral("god"), QString::number(r.year));
    f.text(QStringLiteral("nomer"), QStringLiteral("1"));
    f.text(QStringLiteral("day"), twoDigits(r.today.day()));
    f.text(QStringLiteral("month"), twoDigits(r.today.month()));
    f.text(QStringLiteral("year"), QString::number(r.today.year()));
    f.text(QStringLiteral("org_inn"), employer.inn);
    f.text(QStringLiteral("org_naim"), employer.naimFull);
    f.text(QStringLiteral("okato"), employer.okato);
    f.text(QStringLiteral("gl_buh_dolg"), employer.dolgBuh);
    f.text(QStringLiteral("gl_buh_fio"), signerName(employer.fioBuh));

    // A person whose INN is kNoInn leaves the inn cell as the template has it.
    if (p.inn != kNoInn)
        f.text(QStringLiteral("inn"), p.inn);
    f.text(QStringLiteral("fio"), QStringList{p.fam.trimmed(), p.ima.trimmed(), p.otch.trimmed()}.join(u' ').simplified());
    if (p.birth.isValid()) {
        f.text(QStringLiteral("dr"), twoDigits(p.birth.day()));
        f.text(QStringLiteral("mr"), twoDigits(p.birth.month()));
        f.text(QStringLiteral("yr"), QString::number(p.birth.year()));
    }
    // Trimming drops the space when the series is empty, so only the number is shown.
    f.text(QStringLiteral("pasp"), (p.pSeria + u' ' + p.pNomer).trimmed());
    const QStringList a = addressElements(p.adPfr);
    // Element 1 of the address has no cell of its own here; it becomes the region code through
    // regionCode below.
    const char* const cells[] = {"index", nullptr, "ad_raion", "ad_gorod", "ad_punkt", "ad_ul", "ad_dom", "ad_korp", "ad_kv"};
    for (int i = 0; i < 9; ++i)
        if (cells[i])
            f.text(QString::fromLatin1(cells[i]), a[i]);
    f.text(QStringLiteral("ad_kod"), regionCode(a[1]));

    // Each month's pay and sick pay on lines of their own, with their own codes.
    for (const IncomeRow& row : rows) {
        // A sick-pay row for month 3 fills "mb_3", "kdb_3" and "sdb_3", and any other row fills
        // "m_3", "kd_3" and "sd_3". Two rows of the same kind in one month write the same cells,
        // so the later row wins.
        const QString suffix = (row.kodnac == kSickPayCode ? QStringLiteral("b_") : QStringLiteral("_")) +
                               QString::number(row.month);
        f.text(u'm' + suffix, twoDigits(row.month));
        f.text(QStringLiteral("kd") + suffix, incomeCode(row.kodnac));
        f.number(QStringLiteral("sd") + suffix, row.sumnac);
    }
    // This is checked after the income lines are written but before any deduction cell. The
    // exception ends the whole run in write, where the person's name is put in front of it.
    if (deductions.size() > kDeductionLines)
        throw ExportError(QStringLiteral("Вычетов больше, чем строк формы (%1)").arg(kDeductionLines));
    Money deducted;
    for (int i = 0; i < deductions.size(); ++i) {
        f.text(QStringLiteral("kv_%1").arg(i + 1), QString::number(deductions[i].code));
        f.number(QStringLiteral("sv_%1").arg(i + 1), deductions[i].amount);
        deducted += deductions[i].amount;
    }
    const YearSums sums = yearSums(rows);
    f.number(QStringLiteral("sum_doh"), sums.income);
    // The base is clamped at zero: income 10000.00 with deductions of 12000.00 gives 0, not
    // -2000.00.
    f.number(QStringLiteral("baza"), std::max(Money(), sums.income - deducted));
    f.number(QStringLiteral("nal_isch"), sums.computed);
    f.number(QStringLiteral("nal_ud"), sums.withheld);
}

// Builds the same text as the fio of fill; simplified collapses the double space left by an empty
// middle part.
QString fullName(const Person& p) {
    return QStringList{p.fam.trimmed(), p.ima.trimmed(), p.otch.trimmed()}.join(u' ').simplified();
}

// The tax card: the employer and the person on the first sheet, the months on the second.
void fillTaxCard(ods::Document& doc, const CertificateRequest& r, const Employer& employer, const Person& p,
                 const QList<IncomeRow>& rows) {
    Filler f(doc);
    f.text(QStringLiteral("god"), QString::number(r.year));
    f.text(QStringLiteral("nomer"), QStringLiteral("1"));
    f.text(QStringLiteral("INN_KPP"), employer.inn + QStringLiteral("/ ") + employer.kpp);
    f.text(QStringLiteral("org_naim"), employer.naimFull);
    f.text(QStringLiteral("org_Glavbuh_dolg"), employer.dolgBuh);
    f.text(QStringLiteral("org_Glavbuh_fio"), signerName(employer.fioBuh));
    if (p.inn != kNoInn)
        f.text(QStringLiteral("inn"), p.inn);
    f.text(QStringLiteral("PFR"), p.strNomer);
    f.text(QStringLiteral("fio"), fullName(p));
    if (p.birth.isValid())
        doc.cellByName(QStringLiteral("date_roj")).setDate(p.birth);
    f.text(QStringLiteral("Pasp_vid"), QStringLiteral("ПАСПОРТ"));
    f.text(QStringLiteral("Pasp_ser"), (p.pSeria + u' ' + p.pNomer).trimmed());
    const QStringList a = addressElements(p.adPfr);
    const char* const cells[] = {"adr_index", nullptr,  "adr_raion", "adr_gorod", "adr_nasp",
                                 "adr_ul",    "adr_dom", "adr_korp",  "adr_kv"};
    for (int i = 0; i < 9; ++i)
        if (cells[i])
            f.text(QString::fromLatin1(cells[i]), a[i]);
    f.text(QStringLiteral("adr_obl"), regionCode(a[1]));

    // Pay and sick pay of each month in their own columns; the tax withheld without sick pay's.
    std::array<Money, 13> pay{}, sick{}, tax{};
    // Rows whose month is outside 1..12 are skipped. Index 0 of the arrays stays unused, so that
    // month m sits at index m.
    for (const IncomeRow& row : rows) {
        if (row.month < 1 || row.month > 12)
            continue;
        // Sick pay's withheld tax is not added, so the nal columns carry only the tax on pay.
        if (row.kodnac == kSickPayCode) {
            sick[size_t(row.month)] += row.sumnac;
        } else {
            pay[size_t(row.month)] += row.sumnac;
            tax[size_t(row.month)] += row.udReal;
        }
    }
    Money payTotal, sickTotal, taxTotal;
    for (int m = 1; m <= 12; ++m) {
        // A month with neither pay nor tax leaves its doh1 and nal cells blank. The three totals
        // below are written even when they are zero.
        if (pay[size_t(m)] != Money() || tax[size_t(m)] != Money()) {
            f.number(QStringLiteral("doh1_%1").arg(m), pay[size_t(m)]);
            f.number(QStringLiteral("nal_%1").arg(m), tax[size_t(m)]);
        }
        if (sick[size_t(m)] != Money())
            f.number(QStringLiteral("doh2_%1").arg(m), sick[size_t(m)]);
        payTotal += pay[size_t(m)];
        sickTotal += sick[size_t(m)];
        taxTotal += tax[size_t(m)];
    }
    f.number(QStringLiteral("doh1_itog"), payTotal);
    f.number(QStringLiteral("doh2_itog"), sickTotal);
    f.number(QStringLiteral("nal_itog"), taxTotal);
}

// The card flag chooses both the template and the subfolder the files are saved in.
ReportResult write(TDM& dm, const CertificateRequest& r) {
    const bool card = r.form == PersonForm::TaxCard1;
    const std::optional<Employer> employer = readEmployer(dm, r.employer);
    if (!employer)
        return ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(r.employer));
    QList<Person> people;
    {
        people = readPeople(dm, r.year, r.employer, {false, r.idn});
    }
    // People are read before income, so an employer with no one for the year fails here before any
    // template is opened.
    if (people.isEmpty())
        return ReportResult::failed(QStringLiteral("Нет доходов за %1 год.").arg(r.year));
    const IncomeRows income = readIncome(dm, r.year, r.employer, r.idn);
    const DeductionRows deductions = readDeductions(dm, r.year, r.employer, r.idn, true);
    const QHash<int, Money> values = readDeductionValues(dm, r.year);
    const QString templatePath = findTemplate(r.formsDir, card ? kTaxCardTemplate : kCertificateTemplate);
    const QDir target(QDir(r.formsDir).filePath(card ? kTaxCardFolder : kCertificateFolder));

    ReportResult result;
    for (const Person& p : people) {
        // The template is loaded anew for each person, so no cell from the previous person carries
        // over.
        std::optional<ods::Document> doc = loadReportTemplate(templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(templatePath));
        try {
            if (card)
                fillTaxCard(*doc, r, *employer, p, income.value(p.idn));
            else
                fill(*doc, r, *employer, p, income.value(p.idn),
                     yearDeductions(deductions.value(p.idn), values, r.year));
        } catch (const ExportError& e) {
            return ReportResult::failed(fullName(p) + QStringLiteral(": ") + e.message());
        }
        // The file name is built from the fio cell as it was filled, together with idn, year,
        // month and employer.
        const QString fio = doc->cellByName(QStringLiteral("fio")).text();
        result.paths.append(doc->saveAs(
            // Two persons of one name, or one person's forms at two employers, never share a file.
            target.filePath(safeFileName(personMonthName(fio, p.idn, r.year, r.month, r.employer) +
                                         QStringLiteral(".ods")))));
    }
    return result;
}

} // namespace

// Database, export and standard exceptions become a failed result carrying their message; other
// exception types pass through to the caller.
ReportResult writeCertificates(TDM& dm, const CertificateRequest& request) {
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const ExportError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

QString certificateSavedMessage(const QString& path, PersonForm form) {
    return QStringLiteral("Документ \"%1\" сохранён в ")
               .arg(form == PersonForm::TaxCard1 ? kTaxCardFolder : kCertificateFolder) +
           u'\n' + path;
}

} // namespace ndfl
