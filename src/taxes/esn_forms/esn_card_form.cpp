/*
 * Prints one employee's individual card. write checks the year, reads the employer and the person,
 * looks up the rate line the contributions were computed with, and reads the stored months. It
 * then fills the template's named cells with the person, and writes a row per month from January
 * to the requested month through cardMonthCells. writeCard turns database and standard exceptions
 * into a failed ReportResult. cardSavedMessage re-bases the saved path from outDir onto shownDir.
 */
#include "taxes/esn_forms/esn_card_form.h"

#include "data/fb/db_error.h"
#include "reports/form_names.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_forms/esn_forms_store.h"

#include <QDir>

namespace esnforms {

namespace {

QString notAssignedOr(const QString& value) {
    // Only a value whose trimmed text is exactly "N" is replaced; any other value prints as
    // stored, untrimmed.
    return value.trimmed() == u"N" ? QStringLiteral("не присвоен") : value;
}

ReportResult write(TDM& dm, const CardRequest& r) {
    if (r.year < kFirstFormYear)
        return ReportResult::failed(kOldYearRefused);
    const std::optional<EmployerOfForms> employer = readEmployer(dm, r.employer);
    if (!employer)
        return ReportResult::failed(QStringLiteral("Работодатель %1 не найден.").arg(r.employer));
    const std::optional<CardPerson> p = readCardPerson(dm, r.idn);
    if (!p)
        return ReportResult::failed(QStringLiteral("Сотрудник %1 не найден.").arg(r.idn));
    // simplified collapses the double space that join leaves around a blank part and trims the
    // ends, e.g. a blank patronymic gives "surname first-name" with no trailing space.
    const QString fio =
        QStringList{p->fam.trimmed(), p->ima.trimmed(), p->otch.trimmed()}.join(u' ').simplified();
    // The rate line is the row the contributions were computed with: the one rule of the rate
    // lookup (sex, date of birth, year, the employer's tax regime), so that the printed rates
    // and the printed contributions agree.
    const ContributionRates found =
        FindContributionRates(dm, EmployeeForRates{p->pol, p->birth, QString(), QString()}, r.year, employer->taxRegime);
    // ratePercent multiplies by 100 and rounds halves away from zero to a whole number, so a rate
    // of 0.14 prints 14.
    const int strah = ratePercent(found.InsuranceRate), nakop = ratePercent(found.FundedRate);
    const auto months = readCardMonths(dm, r.idn, r.year, r.employer, r.month);

    std::optional<ods::Document> doc = loadReportTemplate(findTemplate(r.formsDir, kCardTemplate));
    if (!doc)
        return ReportResult::failed(templateFailure(findTemplate(r.formsDir, kCardTemplate)));
    const auto text = [&](const char* name, const QString& value) {
        doc->cellByName(QString::fromLatin1(name)).setText(value);
    };
    text("fio", fio);
    text("pol", p->pol);
    text("god", QString::number(r.year));
    // An invalid birth date leaves the template's data_roj cell untouched rather than writing an
    // empty date.
    if (p->birth.isValid())
        doc->cellByName(QStringLiteral("data_roj")).setDate(p->birth);
    text("inn", notAssignedOr(p->inn));
    text("strah", notAssignedOr(p->strNomer));
    text("pas_ser", p->pSeria.trimmed());
    text("pasp_nom", p->pNomer.trimmed());
    // Two spaces separate the issuer from the issue date; without a valid date the issuer is
    // followed only by the spaces.
    text("pasp_kem_kogda",
         p->pKem.trimmed() + QStringLiteral("  ") + (p->pDate.isValid() ? p->pDate.toString(QStringLiteral("dd.MM.yyyy")) : QString()));
    text("adres", p->adPfr.trimmed());
    doc->cellByName(QStringLiteral("t_str")).setNumber(double(strah));
    doc->cellByName(QStringLiteral("t_nak")).setNumber(double(nakop));

    ods::Sheet sheet = doc->sheet(0);
    // No month past 12 is printed, whatever r.month is. A month with no stored row still prints
    // the cells of an empty CardMonth: zero amounts, but with the rates filled in.
    for (int m = 1; m <= r.month && m <= 12; ++m)
        for (const CardCell& c : cardMonthCells(months[size_t(m - 1)].value_or(CardMonth{}), strah, nakop))
            sheet.cell(c.column, cardRow(m)).setNumber(c.value);

    // The whole name passes through safeFileName because it contains the person's name.
    const QString name = safeFileName(cardFileName(fio, r.idn, r.year, r.month, r.employer));
    // The file goes into kCardFolder under outDir, not straight into outDir.
    return ReportResult::wrote(doc->saveAs(QDir(QDir(r.outDir).filePath(kCardFolder)).filePath(name)));
}

} // namespace

ReportResult writeCard(TDM& dm, const CardRequest& request) {
    try {
        return write(dm, request);
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

QString cardSavedMessage(const QString& savedPath, const QString& outDir, const QString& shownDir) {
    // The path is made relative to outDir and re-based on shownDir, so a file at
    // outDir/folder/x.ods is reported as shownDir/folder/x.ods.
    const QString relative = QDir(outDir).relativeFilePath(savedPath);
    return QStringLiteral("Документ \"Инд. карточка ЕСН\" сохранён в \r\n") + QDir(shownDir).filePath(relative);
}

} // namespace esnforms
