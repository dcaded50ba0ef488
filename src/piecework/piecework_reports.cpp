/*
 * Fills the piece-work spreadsheets and saves each under the request's output folder: the pay
 * card, the report by article, and a brigade's grid of employees by article. Each writer reads its
 * data through report_store first and then loads the template. Every failure, whether from the
 * database, the template or any other std::exception, comes back as a failed ReportResult and does
 * not escape. Rows and columns passed to cell are 0-based; the helpers turn them into sheet
 * addresses where a formula needs one.
 */
#include "piecework/piecework_reports.h"

#include "core/text.h"
#include "data/fb/db_error.h"
#include "data/working_period.h"
#include "piecework/brigade_store.h"
#include "piecework/report_store.h"
#include "reports/form_names.h"
#include "reports/frame_range.h"
#include "reports/report_template.h"

#include <QDir>

#include <algorithm>

namespace piecework {

namespace {

// Sheet rows are 0-based here: the template's row 18 is 17.
constexpr int kFirstCardRow = 17;
constexpr int kFirstDayColumn = 2;  // C
constexpr int kPiecesColumn = 33;   // AH
constexpr int kPayColumn = 34;      // AI
constexpr int kNormColumn = 35;     // AJ
constexpr int kFirstArticleRow = 4; // row 5

// Named cells of the pay card and the salary-card columns they show.
const std::pair<const char*, const char*> kCardCells[] = {
    {"ostproshmes", "OSTPROSHMES"}, {"sdelno", "SDELNO"},   {"povrem", "POVREM"},   {"hours", "HOURS"},
    {"procnv", "PROCNV"},           {"srsdelno", "SRSDELNO"}, {"sovmesh", "SOVMESH"}, {"gosob", "GOSOB"},
    {"kompotp", "KOMPOTP"},         {"uchen", "UCHEN"},     {"uchotp", "UCHOTP"},   {"dopvih", "DOPVIH"},
    {"procprem", "SUMPREM"},        {"bl_pr", "BL_PR"},     {"bl_soc", "BL_SOC"},   {"prem_bol", "PREM_BL"},
    {"vsego_doh", "VSEGO_DOH"},
};

// Turns a 0-based column and row into a sheet address: column 2 and row 17 give C18, matching the
// constants' comments above.
QString cellAt(int column, int row) { return ColumnName(column + 1) + QString::number(row + 1); }

ReportResult saved(ods::Document& doc, const QString& folder, const QString& name) {
    // The folder is made if it is missing, and the name passes through safeFileName before being
    // joined to it.
    QDir().mkpath(folder);
    return ReportResult::wrote(doc.saveAs(QDir(folder).filePath(safeFileName(name))));
}

} // namespace

QString articleReportFileName(int year, int month, int employer) {
    return QStringLiteral("Отчет по артикулам %1_%2").arg(year).arg(month) + employerPart(employer) +
           QStringLiteral(".ods");
}

QString gridReportFileName(int year, int month, int employer, const QString& brigadeName, int brigadeNumber) {
    // Two brigades of an employer may share a name; their numbers differ.
    return QStringLiteral("Шахматка ФИО-Артикул %1_%2_%3_%4 (№%5).ods")
        .arg(employer)
        .arg(year)
        .arg(month)
        .arg(brigadeName)
        .arg(brigadeNumber);
}

ReportResult writePayCard(TDM& dm, const PieceworkReportRequest& r) {
    try {
        const PayCardData data = readPayCard(dm, r.idn, r.year, r.month, r.employer);
        std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(r.templatePath));
        doc->cellByName(QStringLiteral("fio")).setText(data.fio);
        doc->cellByName(QStringLiteral("period")).setText(QStringLiteral("%1.%2").arg(r.month).arg(r.year));
        doc->cellByName(QStringLiteral("brig")).setText(data.brigade);
        ods::Sheet sheet = doc->sheet(0);
        int row = kFirstCardRow;
        for (const CardLine& l : data.lines) {
            sheet.cell(0, row).setText(l.article);
            sheet.cell(1, row).setNumber(l.rate);
            // Days with no pieces are left blank rather than written as 0.
            for (int d = 0; d < kDays; ++d)
                if (l.days[size_t(d)] != 0)
                    sheet.cell(kFirstDayColumn + d, row).setNumber(storedPieces(l.days[size_t(d)]));
            // The row's pieces are a formula over the 31 day columns, C through AG
            // (kFirstDayColumn + 30 is 32).
            sheet.cell(kPiecesColumn, row)
                .setFormula(QStringLiteral("=SUM(%1:%2)").arg(cellAt(kFirstDayColumn, row), cellAt(kFirstDayColumn + 30, row)));
            // The pay is the pieces times the rate in column B, worked out by the sheet rather
            // than taken from stored pay.
            sheet.cell(kPayColumn, row).setFormula(QStringLiteral("=%1*%2").arg(cellAt(kPiecesColumn, row), cellAt(1, row)));
            // Norm seconds are shown as hours: 5400 seconds show as 1.5.
            sheet.cell(kNormColumn, row).setNumber(l.normSeconds.times(1.0 / 3600.0));
            ++row;
        }
        // With no lines, last falls below kFirstCardRow, so the ИТОГО row gets its label but no
        // sums.
        const int last = row - 1;
        sheet.cell(0, row).setText(QStringLiteral("ИТОГО:"));
        // Pieces and pay add up; the rates of different articles do not.
        if (last >= kFirstCardRow)
            for (int c = kFirstDayColumn; c <= kPayColumn; ++c)
                sheet.cell(c, row).setFormula(
                    QStringLiteral("=SUM(%1:%2)").arg(cellAt(c, kFirstCardRow), cellAt(c, last)));
        // The frame runs from column A to the norm column AJ, and from the first card row to the
        // ИТОГО row.
        FrameRange(sheet, 0, kFirstCardRow, kNormColumn, row);

        QStringList parts;
        Money bonus;
        for (const auto& [name, amount] : data.bonusGroups) {
            parts << QStringLiteral("%1 (%2)").arg(name, amount.toString(2));
            bonus += amount;
        }
        // Goes two rows under the totals, in column C, leaving one empty row between. It lists
        // each bonus group with its amount, joined by " + ", and then their sum.
        sheet.cell(2, row + 2).setText(parts.join(QStringLiteral(" + ")) + QStringLiteral(" Всего: ") + bonus.toString(2));

        // Each named cell gets the number from the salary-card column paired with it.
        for (const auto& [cell, column] : kCardCells)
            doc->cellByName(QString::fromLatin1(cell)).setNumber(data.card.value(QString::fromLatin1(column)));
        doc->cellByName(QStringLiteral("normohours")).setNumber(data.normSeconds.times(1.0 / 3600.0));

        // Saved under the subfolder "Карты расчетов ЗП". The IDN in brackets keeps apart two
        // employees with the same name.
        return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Карты расчетов ЗП")),
                     QStringLiteral("%1_%2").arg(r.year).arg(r.month) + employerPart(r.employer) +
                         QStringLiteral(" %1 (%2).ods").arg(data.fio).arg(r.idn));
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

ReportResult writeArticleReport(TDM& dm, const PieceworkReportRequest& r) {
    try {
        const std::vector<ArticleLine> lines = readArticleReport(dm, r.year, r.month, r.employer);
        std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(r.templatePath));
        ods::Sheet sheet = doc->sheet(0);
        sheet.cell(0, 0).setText(r.firmName);
        sheet.cell(0, 1).setText(QStringLiteral("Отчет по артикулам за ") + monthName(r.month) + u' ' +
                                 QString::number(r.year) + QStringLiteral(" года"));
        int row = kFirstArticleRow;
        for (const ArticleLine& l : lines) {
            sheet.cell(0, row).setText(l.article);
            sheet.cell(1, row).setNumber(l.norm);
            sheet.cell(2, row).setNumber(l.rate);
            // Pieces are rounded to whole pieces here, so 12.5 prints as 13.
            sheet.cell(3, row).setNumber(double(wholePieces(l.pieces)));
            sheet.cell(4, row).setNumber(l.pay);
            // Each line is framed on its own, from A to E.
            FrameRange(sheet, 0, row, 4, row);
            ++row;
        }
        // The totals under their own columns: pieces under D, pay under E.
        sheet.cell(0, row).setText(QStringLiteral("Всего:"));
        if (row > kFirstArticleRow) {
            // The 0-based totals row equals the 1-based number of the last line. With lines at
            // indices 4 and 5 (sheet rows 5 and 6), the totals row is 6, giving D5:D6.
            sheet.cell(3, row).setFormula(QStringLiteral("=SUM(D5:D%1)").arg(row));
            sheet.cell(4, row).setFormula(QStringLiteral("=SUM(E5:E%1)").arg(row));
        }
        return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Отчеты")),
                     articleReportFileName(r.year, r.month, r.employer));
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

ReportResult writeGridReport(TDM& dm, const PieceworkReportRequest& r) {
    constexpr int kHeadRow = 3;      // row 4: the article's name over its block
    constexpr int kFirstGridRow = 5; // row 6
    try {
        const GridData data = readGridReport(dm, r.year, r.month, r.employer, r.brigade);
        std::optional<ods::Document> doc = loadReportTemplate(r.templatePath);
        if (!doc)
            return ReportResult::failed(templateFailure(r.templatePath));
        doc->cellByName(QStringLiteral("predpr")).setText(r.firmName);
        doc->cellByName(QStringLiteral("period")).setText(monthName(r.month) + u' ' + QString::number(r.year) +
                                                          QStringLiteral(" г."));
        doc->cellByName(QStringLiteral("brigada")).setText(r.brigadeName);
        ods::Sheet sheet = doc->sheet(0);
        // The template holds the first block's headings (B4:E5); every further block is a copy.
        for (int b = 0; b < data.articles.size(); ++b) {
            // Each article gets a block of four columns starting at B: block 0 is B to E, and
            // block 2 starts at J (1 + 8 = 9).
            const int left = 1 + 4 * b;
            if (b > 0)
                sheet.range(1, kHeadRow, 4, kHeadRow + 1).copyTo(left, kHeadRow);
            sheet.cell(left, kHeadRow).setText(data.articles[b]);
        }
        int row = kFirstGridRow;
        for (const GridRow& g : data.rows) {
            sheet.cell(0, row).setText(g.fio);
            for (size_t b = 0; b < g.cells.size(); ++b) {
                const int left = 1 + 4 * int(b);
                const GridCells& c = g.cells[b];
                // An article's four numbers go into its block in this order, each rounded to whole
                // pieces.
                const MilliPieces values[] = {c.all, c.op3, c.op4, c.op58};
                for (int k = 0; k < 4; ++k)
                    sheet.cell(left + k, row).setNumber(double(wholePieces(values[k])));
            }
            ++row;
        }
        if (row > kFirstGridRow)
            sheet.cell(1, row).setFormula(QStringLiteral("=SUM(B5:B%1)").arg(row));
        if (!data.articles.isEmpty())
            FrameRange(sheet, 0, kHeadRow, 4 * int(data.articles.size()), std::max(row - 1, kHeadRow + 1));
        // The file name shows the brigade's number. When the brigade is not in the employer's
        // list, its IDN is used instead.
        int number = r.brigade;
        for (const BrigadeRow& b : employerBrigadeList(dm, r.employer))
            if (b.idn == r.brigade)
                number = b.nomer;
        return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Отчеты")),
                     gridReportFileName(r.year, r.month, r.employer, r.brigadeName, number));
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace piecework
