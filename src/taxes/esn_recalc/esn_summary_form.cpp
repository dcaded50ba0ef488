/*
 * Fills the spreadsheet template of the ESN summary with a period's totals. The values arrive as a
 * hash keyed by box name, either read from the page's edit boxes or built by summaryBoxes from
 * PeriodTotals. writeSummaryForm puts the period caption in B2 and each box of kSummaryCells into
 * column B of its row on the first sheet. It then saves the copy under the name summaryFileName
 * makes.
 */
#include "taxes/esn_recalc/esn_summary_form.h"

#include "reports/form_names.h"
#include "reports/report_template.h"
#include "taxes/esn_forms/esn_forms.h"

#include <QDir>

namespace esnrecalc {

// Rows 13, 31, 36 and 37 are not listed and keep whatever the template has there. Each name must
// match both a page edit-box name and a key of summaryBoxes.
const SummaryCell kSummaryCells[34] = {
    {4, "Zp"},         {5, "Baza"},       {6, "Baza2"},           {7, "Baza_1900_vsego"}, {8, "Baza_1900_vich"},
    {9, "Baza_1900_obl"}, {10, "Baza_1966_vsego"}, {11, "Baza_1966_vich"}, {12, "Baza_1966_obl"},
    {14, "Boln"},      {15, "Boln2day"},  {16, "Pos15"},          {17, "Pos3"},           {18, "Rod"},
    {19, "Srok"},      {20, "Komp"},      {21, "Vihod"},          {22, "Death"},          {23, "Pens"},
    {24, "Mat"},       {25, "Travm"},     {26, "DopVih"},         {27, "All_vich"},       {28, "FCC_vsego"},
    {29, "ZP_inv"},    {30, "ZP_stol"},   {32, "s14"},            {33, "s12"},            {34, "Str"},
    {35, "nak2"},      {38, "FFOMC"},     {39, "TFOMC"},          {40, "FCC"},            {41, "FCC_NPiPS"},
};

QHash<QString, Money> summaryBoxes(const PeriodTotals& t) {
    // A name spelled differently from kSummaryCells never reaches the sheet, because the form
    // looks boxes up by these exact strings.
    const std::pair<const char*, Money PeriodTotals::*> boxes[] = {
        {"Zp", &PeriodTotals::Zp},
        {"Baza", &PeriodTotals::Baza},
        {"Baza_1900_vsego", &PeriodTotals::Baza_1900_vsego},
        {"Baza_1900_vich", &PeriodTotals::Baza_1900_vich},
        {"Baza_1900_obl", &PeriodTotals::Baza_1900_obl},
        {"Baza_1966_vsego", &PeriodTotals::Baza_1966_vsego},
        {"Baza_1966_vich", &PeriodTotals::Baza_1966_vich},
        {"Baza_1966_obl", &PeriodTotals::Baza_1966_obl},
        {"Boln", &PeriodTotals::Boln},
        {"Boln2day", &PeriodTotals::Boln2day},
        {"Pos15", &PeriodTotals::Pos15},
        {"Pos3", &PeriodTotals::Pos3},
        {"Rod", &PeriodTotals::Rod},
        {"Srok", &PeriodTotals::Srok},
        {"Komp", &PeriodTotals::Komp},
        {"Vihod", &PeriodTotals::Vihod},
        {"Death", &PeriodTotals::Death},
        {"Pens", &PeriodTotals::Pens},
        {"Mat", &PeriodTotals::Mat},
        {"Travm", &PeriodTotals::Travm},
        {"DopVih", &PeriodTotals::DopVih},
        {"All_vich", &PeriodTotals::All_vich},
        {"FCC_vsego", &PeriodTotals::FCC_vsego},
        {"ZP_inv", &PeriodTotals::ZP_inv},
        {"ZP_stol", &PeriodTotals::ZP_stol},
        {"s14", &PeriodTotals::s14},
        {"s12", &PeriodTotals::s12},
        {"Str", &PeriodTotals::Str},
        {"nak2", &PeriodTotals::nak2},
        {"FFOMC", &PeriodTotals::FFOMC},
        {"TFOMC", &PeriodTotals::TFOMC},
        {"FCC", &PeriodTotals::FCC},
        {"FCC_NPiPS", &PeriodTotals::FCC_NPiPS},
    };
    QHash<QString, Money> values;
    for (const auto& [name, member] : boxes)
        values.insert(QString::fromLatin1(name), t.*member);
    return values;
}

QString summaryFileName(const QString& periodText, int year, int employer) {
    // For "1 квартал", 2012 and an employer, this gives "свод есн - 1 квартал 2012 г." followed by
    // the employer part and ".ods".
    return QStringLiteral("свод есн - ") + periodText + u' ' + QString::number(year) + QStringLiteral(" г.") +
           employerPart(employer) + QStringLiteral(".ods");
}

ReportResult writeSummaryForm(const SummaryRequest& r) {
    std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
    // A template that can't be loaded is reported with its path, and nothing is written.
    if (!doc)
        return ReportResult::failed(templateFailure(r.templatePath));
    try {
        ods::Sheet sheet = doc->sheet(0);
        sheet.cell(1, 1).setText(r.periodText + u' ' + QString::number(r.year) + QStringLiteral(" г."));
        for (const SummaryCell& c : kSummaryCells) {
            // The sheet's indices are 0-based, so row 4 of the table lands at index 3. A box
            // missing from the hash writes the hash's default value.
            sheet.cell(1, c.row - 1).setNumber(r.boxes.value(QString::fromLatin1(c.box)));
        }
        return ReportResult::wrote(
            doc->saveAs(QDir(r.outDir).filePath(safeFileName(summaryFileName(r.periodText, r.year, r.employer)))));
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace esnrecalc
