/*
 * Fills and saves each kind of payroll form from its ODS template. writeStatement checks that a
 * brigade is given where the kind needs one, resolves it to the employer's own BrigadeRef and
 * dispatches to one writer per kind. It turns database and standard exceptions into failed
 * results. Each writer reads its data first and refuses with a message when there is no one to
 * list; only then does it load the template, write cells and formulas at 0-based positions, frame
 * the rows and save through saved. File names are built from monthKey and brigadeKey so forms
 * never collide, and formula references add one to each row because spreadsheets count rows from
 * 1.
 */
#include "payroll/statements/statement_forms.h"

#include "core/text.h"
#include "data/fb/db_error.h"
#include "payroll/statements/statement_layout.h"
#include "payroll/statements/statement_store.h"
#include "payroll/timesheet/timesheet_store.h"
#include "piecework/brigade_store.h"
#include "reports/form_names.h"
#include "piecework/report_store.h"
#include "reports/frame_range.h"
#include "reports/report_template.h"
#include "reports/template_paths.h"

#include <QDate>
#include <QDir>
#include <QSet>

namespace statements {

namespace {

// Turns a 0-based sheet column into the letter used in formula references; ColumnName is given the
// 1-based number.
QString letter(int column) { return ColumnName(column + 1); }

// Creates the folder first so saveAs has somewhere to write; the name passes through safeFileName
// before joining.
ReportResult saved(ods::Document& doc, const QString& folder, const QString& name) {
    QDir().mkpath(folder);
    return ReportResult::wrote(doc.saveAs(QDir(folder).filePath(safeFileName(name))));
}

// The part of a file name that makes a form its own: the month and the employer ("2012_3
// работодатель 1"), then what the form holds. Two employers' forms of a month, two months of one
// brigade, two brigades of the same name never share a file.
QString monthKey(const StatementRequest& r) {
    return QStringLiteral("%1_%2").arg(r.year).arg(r.month) + employerPart(r.employer);
}
// trimmed drops the trailing space left when the brigade has an empty name.
QString brigadeKey(const BrigadeRef& b) { return QStringLiteral("бригада №%1 %2").arg(b.number).arg(b.name).trimmed(); }

// Said instead of saving a form that would list no one.
QString nobodyInBrigade(const BrigadeRef& b, const QString& who, const QString& notMade) {
    return QStringLiteral("В бригаде №%1 «%2» нет %3. %4").arg(b.number).arg(b.name, who, notMade);
}
const QString kStatementNotMade = QStringLiteral("Ведомость не сформирована.");
const QString kWithCards = QStringLiteral("работников с картой зарплаты за этот месяц");

// A cell gets either its formula or its amount, never both; the amount is written only when the
// formula text is empty.
void writeCells(ods::Sheet& sheet, int row, const std::vector<StatementCell>& cells) {
    for (const StatementCell& c : cells) {
        if (c.formula.isEmpty())
            sheet.cell(c.column, row).setNumber(c.amount);
        else
            sheet.cell(c.column, row).setFormula(c.formula);
    }
}

// Number and name of employee k on its row, the name over B…F.
void writeName(ods::Sheet& sheet, int row, int k, const QString& name) {
    // The running number k is 1-based, so the first employee shows 1.
    sheet.cell(0, row).setNumber(double(k));
    sheet.cell(1, row).setText(name);
    sheet.range(1, row, 5, row).merge();
}

// Frames the employee rows in runs of consecutive rows (the page break's headings between).
void frameRows(ods::Sheet& sheet, const std::vector<int>& rows, int right) {
    // Walks the rows once and closes a run at the end or wherever a row is not its predecessor +
    // 1. Example: rows {7,8,9,14,15} get frames 7–9 and 14–15. An empty list frames nothing,
    // because i starts at 1.
    size_t first = 0;
    for (size_t i = 1; i <= rows.size(); ++i)
        if (i == rows.size() || rows[i] != rows[i - 1] + 1) {
            FrameRange(sheet, 0, rows[first], right, rows[i - 1]);
            first = i;
        }
}

ReportResult writeFull(TDM& dm, const StatementRequest& r, const std::optional<BrigadeRef>& brigade) {
    // With r.brigade empty this reads every card of the month for the employer.
    const std::vector<StatementCard> cards = readStatementCards(dm, r.year, r.month, r.employer, r.brigade);
    if (cards.empty())
        return ReportResult::failed(brigade ? nobodyInBrigade(*brigade, kWithCards, kStatementNotMade)
                                            : kNoCardsInMonth + u' ' + kStatementNotMade);
    StatementHeading h;
    // Chooses which bonus heading saveFullStatement writes for this month.
    h.sickLeaveBonus = sickLeaveBonusApplies(dm, r.year, r.month);
    h.firm = piecework::employerShortName(dm, r.employer).trimmed();
    if (brigade) {
        h.brigade = brigade->name;
        h.fileKey = brigadeKey(*brigade);
    } else {
        // Without a brigade, the heading takes the name of brigade kAllBrigadesHeading, while the
        // file key stays fixed so the file name does not depend on that name.
        h.brigade = piecework::brigadeName(dm, r.employer, kAllBrigadesHeading).trimmed();
        if (h.brigade.isEmpty())
            h.brigade = QStringLiteral("все бригады"); // an employer without the brigade that names the whole
        h.fileKey = QStringLiteral("все бригады");
    }
    return saveFullStatement(cards, h, r);
}

} // namespace

ReportResult saveFullStatement(const std::vector<StatementCard>& cards, const StatementHeading& h,
                               const StatementRequest& r) {
    const bool bonus = h.sickLeaveBonus;
    const QString& firm = h.firm;
    const QString& brigade = h.brigade;
    // Reads only the cards and heading it is given; no database access happens from here on, which
    // lets the filling run on cards already read.
    const QString templatePath = findTemplate(r.formsDir, kFullTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    sheet.cell(2, 0).setText(firm);
    sheet.cell(3, 1).setText(brigade);
    doc->cellByName(QStringLiteral("period")).setText(r.periodText);
    sheet.cell(kBonusHeadingColumn, kBonusHeadingRow)
        .setText(bonus ? QStringLiteral("Премия за отс.БЛ") : QStringLiteral("Доп. премия 10%"));

    // The layout gives one row per card, an optional page-break row (negative when none) and the
    // total row.
    const StatementLayout layout = statementLayout(int(cards.size()));
    if (layout.breakRow >= 0) {
        // The row above the break is made seven times its height, using 450 when the template
        // reports none. The header rows are copied to the break row with a page break before it,
        // so the second page starts with the headings. Example: height 300 becomes 2100.
        const int blank = layout.breakRow - 1;
        const int height = sheet.rowHeight(blank);
        sheet.setRowHeight(blank, (height > 0 ? height : 450) * 7);
        sheet.range(0, kHeaderTop, kLastColumn, kHeaderBottom).copyTo(0, layout.breakRow);
        sheet.setPageBreakBefore(layout.breakRow);
    }
    for (size_t k = 0; k < cards.size(); ++k) {
        const int row = layout.rows[k];
        writeName(sheet, row, int(k + 1), cards[k].fullName());
        writeCells(sheet, row, statementCells(cards[k], row, bonus));
    }
    frameRows(sheet, layout.rows, kLastColumn);
    const int t = layout.totalRow;
    // The "ВСЕГО:" label spans columns B to G; the totals start at column H (7).
    sheet.range(1, t, 6, t).merge();
    sheet.cell(1, t).setText(QStringLiteral("ВСЕГО:"));
    // employeeRanges supplies the references of the employee rows for each column letter, so only
    // those rows are summed.
    if (!cards.empty())
        for (int c = 7; c <= kLastColumn; ++c)
            sheet.cell(c, t).setFormula(QStringLiteral("=SUM(") + layout.employeeRanges(letter(c)) + u')');
    FrameRange(sheet, 0, t, kLastColumn, t);
    // A heading without a fileKey falls back to "бригада " plus the brigade's name.
    return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Ведомости")),
                 QStringLiteral("Ведомость ") + monthKey(r) + u' ' +
                     (h.fileKey.isEmpty() ? QStringLiteral("бригада ") + brigade : h.fileKey) + QStringLiteral(".ods"));
}

namespace {

// "Сводная": every card of the month, brigade after brigade, each with its totals, then the
// totals of all, on the full form's template.
ReportResult writeSummary(TDM& dm, const StatementRequest& r) {
    // std::nullopt reads all cards of the month, whatever their brigade.
    const std::vector<StatementCard> cards = readStatementCards(dm, r.year, r.month, r.employer, std::nullopt);
    if (cards.empty())
        return ReportResult::failed(kNoCardsInMonth + u' ' + kStatementNotMade);
    const bool bonus = sickLeaveBonusApplies(dm, r.year, r.month);
    const QString templatePath = findTemplate(r.formsDir, kFullTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    sheet.cell(2, 0).setText(piecework::employerShortName(dm, r.employer).trimmed());
    sheet.cell(3, 1).setText(QStringLiteral("все бригады"));
    doc->cellByName(QStringLiteral("period")).setText(r.periodText);
    sheet.cell(kBonusHeadingColumn, kBonusHeadingRow)
        .setText(bonus ? QStringLiteral("Премия за отс.БЛ") : QStringLiteral("Доп. премия 10%"));
    // Groups the card indices by brigade and gives each brigade a heading row, one row per card
    // and a total row.
    const SummaryLayout layout = summaryLayout(cards);
    QStringList subtotals;
    for (const SummaryBrigade& b : layout.brigades) {
        QString name = piecework::brigadeName(dm, r.employer, b.brigade).trimmed();
        if (name.isEmpty())
            name = b.brigade == 0 ? QStringLiteral("без бригады") : QString::number(b.brigade);
        sheet.cell(1, b.headingRow).setText(QStringLiteral("Бригада: ") + name);
        sheet.range(1, b.headingRow, 6, b.headingRow).merge();
        for (size_t k = 0; k < b.cards.size(); ++k) {
            // b.cards holds indices into cards, not the cards themselves.
            const StatementCard& c = cards[b.cards[k]];
            writeName(sheet, b.rows[k], int(k + 1), c.fullName());
            writeCells(sheet, b.rows[k], statementCells(c, b.rows[k], bonus));
        }
        // Each frame covers the brigade from its heading row through its total row.
        FrameRange(sheet, 0, b.headingRow, kLastColumn, b.totalRow);
        sheet.range(1, b.totalRow, 6, b.totalRow).merge();
        sheet.cell(1, b.totalRow).setText(QStringLiteral("Итого по бригаде:"));
        for (int c = 7; c <= kLastColumn; ++c)
            sheet.cell(c, b.totalRow)
                .setFormula(QStringLiteral("=SUM(%1%2:%1%3)").arg(letter(c)).arg(b.rows.front() + 1).arg(b.rows.back() + 1));
        // Collects each brigade's 1-based total row for the grand total.
        subtotals << QString::number(b.totalRow + 1);
    }
    const int t = layout.totalRow;
    sheet.range(1, t, 6, t).merge();
    sheet.cell(1, t).setText(QStringLiteral("ВСЕГО:"));
    if (!subtotals.isEmpty())
        for (int c = 7; c <= kLastColumn; ++c) {
            QStringList refs;
            for (const QString& row : subtotals)
                refs << letter(c) + row;
            // The grand total adds the subtotal cells, for example =H14+H20, rather than summing a
            // column that also holds card rows and subtotals.
            sheet.cell(c, t).setFormula(u'=' + refs.join(u'+'));
        }
    FrameRange(sheet, 0, t, kLastColumn, t);
    return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Ведомости")),
                 QStringLiteral("Ведомость ") + monthKey(r) + QStringLiteral(" сводная.ods"));
}

ReportResult writeHealth(TDM& dm, const StatementRequest& r, const BrigadeRef& brigade) {
    const std::vector<StatementCard> cards = readStatementCards(dm, r.year, r.month, r.employer, r.brigade);
    if (cards.empty())
        return ReportResult::failed(nobodyInBrigade(brigade, kWithCards, kStatementNotMade));
    const QString firm = piecework::employerShortName(dm, r.employer).trimmed();
    const QString templatePath = findTemplate(r.formsDir, kHealthTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    sheet.cell(2, 0).setText(firm);
    // This form's heading shows the brigade's number, not its name.
    sheet.cell(3, 1).setNumber(double(brigade.number));
    std::vector<int> rows;
    for (size_t k = 0; k < cards.size(); ++k) {
        // Cards take consecutive rows from kFirstEmployeeRow, with no page break.
        const int row = int(k) + kFirstEmployeeRow;
        rows.push_back(row);
        writeName(sheet, row, int(k + 1), cards[k].fullName());
        writeCells(sheet, row, healthCells(cards[k], row));
    }
    frameRows(sheet, rows, kHealthLastColumn);
    // The total row follows the last card directly.
    const int t = kFirstEmployeeRow + int(cards.size());
    sheet.cell(6, t).setText(QStringLiteral("Всего:"));
    if (!cards.empty())
        for (int c = 7; c <= kHealthLastColumn; ++c)
            if (!healthColumnUntotalled(c))
                sheet.cell(c, t).setFormula(QStringLiteral("=SUM(%1%2:%1%3)").arg(letter(c)).arg(kFirstEmployeeRow + 1).arg(t));
    // Saved directly in outDir, not in its "Ведомости" subfolder.
    return saved(*doc, r.outDir,
                 QStringLiteral("Ведомость здравоохранение ") + monthKey(r) + u' ' + brigadeKey(brigade) +
                     QStringLiteral(".ods"));
}

ReportResult writePaySheets(TDM& dm, const StatementRequest& r, const BrigadeRef& brigadeRef) {
    const std::vector<StatementCard> cards = readStatementCards(dm, r.year, r.month, r.employer, r.brigade);
    if (cards.empty())
        return ReportResult::failed(
            nobodyInBrigade(brigadeRef, kWithCards, QStringLiteral("Расчетные листки не сформированы.")));
    const QString& brigade = brigadeRef.name;
    // The days worked as the timesheet holds them, the same count as the printed timesheet's.
    QSet<int> idns;
    for (const StatementCard& c : cards)
        idns.insert(c.idn);
    const QHash<int, std::vector<TimesheetEntry>> timesheet = readTimesheetEntries(dm, r.year, r.month, idns);
    const QString templatePath = findTemplate(r.formsDir, kPaySheetTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    // Gives each block its top row, its added line rows, whether a page break precedes it, and the
    // rows of its sums.
    const std::vector<PaySheetBlock> blocks = paySheetBlocks(cards);
    constexpr int kShared = 13; // template rows 0-12: the heading and the six shared line rows
    // Lay out every block from the template's own (rows 0-17) before any is written: the
    // heading with six line rows, the added line rows, then the sums.
    for (size_t k = blocks.size(); k-- > 1;) {
        const PaySheetBlock& b = blocks[k];
        sheet.range(0, 0, 9, kShared - 1).copyTo(0, b.top);
        for (int e = 0; e < b.extraRows; ++e)
            sheet.range(0, kSheetLineTop, 9, kSheetLineTop).copyTo(0, b.top + kShared + e);
        sheet.range(0, kShared, 9, kSheetRows - 1).copyTo(0, b.top + kShared + b.extraRows);
    }
    // Copying bottom-up means no row is overwritten before it has moved. Example: with two extra
    // rows, row kSheetRows − 1 goes two rows down first and row 13 goes last; rows 13 and 14 then
    // become copies of the line row.
    if (!blocks.empty() && blocks[0].extraRows > 0) {
        // The first block grows in place: its sum rows move down one by one from the bottom.
        for (int row = kSheetRows - 1; row >= kShared; --row)
            sheet.range(0, row, 9, row).copyTo(0, row + blocks[0].extraRows);
        for (int e = 0; e < blocks[0].extraRows; ++e)
            sheet.range(0, kSheetLineTop, 9, kSheetLineTop).copyTo(0, kShared + e);
    }
    const QString title = QStringLiteral("Расчетный листок за  ") + payMonthTitle(r.month) + QString::number(r.year) +
                          QStringLiteral(" г.");
    for (size_t k = 0; k < cards.size(); ++k) {
        const StatementCard& c = cards[k];
        const PaySheetBlock& b = blocks[k];
        const int i = b.top;
        if (b.pageBreakBefore)
            sheet.setPageBreakBefore(i);
        sheet.cell(1, i + 1).setText(title);
        sheet.cell(1, i + 3).setText(c.fullName());
        sheet.cell(1, i + 4).setText(brigade);
        // A card with no timesheet entries gets an empty list from value, so its days come from
        // that empty list.
        sheet.cell(4, i + 4).setNumber(double(paySheetWorkedDays(c, timesheet.value(c.idn))));
        // The carried-in remainder is written only when non-zero; otherwise the template's cell
        // stays as it is.
        if (c.k("OSTPROSHMES") != Money())
            sheet.cell(8, i + 4).setNumber(c.k("OSTPROSHMES"));
        // Accruals fill the left half (names in A, amounts in E) and deductions the right half
        // (names in F, amounts in J), both from the first line row of the block.
        int row = i + kSheetLineTop;
        for (const PayLine& l : accrualLines(c)) {
            sheet.cell(0, row).setText(l.name);
            sheet.cell(4, row++).setNumber(l.amount);
        }
        row = i + kSheetLineTop;
        // Resets row so deductions start level with the first accrual line.
        for (const PayLine& l : deductionLines(c)) {
            sheet.cell(5, row).setText(l.name);
            sheet.cell(9, row++).setNumber(l.amount);
        }
        const int top = i + kSheetLineTop + 1; // spreadsheet number of the first line row
        // Each sum covers the line rows from the block's first line row through its last accrual
        // or deduction row, in 1-based numbers.
        sheet.cell(3, b.accrualSumRow())
            .setFormula(QStringLiteral("=SUM(E%1:E%2)").arg(top).arg(b.lastAccrualLineRow() + 1));
        sheet.cell(8, b.deductionSumRow())
            .setFormula(QStringLiteral("=SUM(J%1:J%2)").arg(top).arg(b.lastDeductionLineRow() + 1));
        // To pay: what the card pays, with the remainder it carries into the next month above it.
        sheet.cell(5, b.carriedRow()).setText(QStringLiteral("Перенос на след. месяц:"));
        sheet.cell(8, b.carriedRow()).setNumber(c.k("OST_PERENOS"));
        sheet.cell(8, b.accrualSumRow()).setNumber(c.k("SUMMAVID"));
    }
    // The date in the file name defaults to today as dd.MM.yyyy.
    const QString today = r.today.isEmpty() ? QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")) : r.today;
    return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Расчетные листки")),
                 QStringLiteral("Р-листок ") + monthKey(r) + u' ' + brigadeKey(brigadeRef) + u' ' + today +
                     QStringLiteral(".ods"));
}

ReportResult writeTimesheet(TDM& dm, const StatementRequest& r, const BrigadeRef& brigade) {
    // writeStatement has already required and resolved a brigade for this kind, so r.brigade is
    // set.
    const std::vector<BrigadePerson> persons = readBrigadePersons(dm, r.year, r.employer, *r.brigade);
    if (persons.empty())
        return ReportResult::failed(nobodyInBrigade(brigade, QStringLiteral("работников в этом году"),
                                                    QStringLiteral("Табель не сформирован.")));
    QSet<int> idns;
    for (const BrigadePerson& p : persons)
        idns.insert(p.idn);
    const QHash<int, std::vector<TimesheetEntry>> entries = readTimesheetEntries(dm, r.year, r.month, idns);
    const QString templatePath = findTemplate(r.formsDir, kTimesheetTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    sheet.cell(0, 0).setText(QStringLiteral("Период: ") + r.periodText + QStringLiteral("    Бригада № ") +
                             QString::number(brigade.number));
    for (size_t k = 0; k < persons.size(); ++k) {
        // Each person takes two rows, symbols above and hours below. Example: k = 0 uses rows 4
        // and 5, k = 1 uses rows 6 and 7.
        const int b = 2 * int(k + 1) + 2;
        const int d = b + 1;
        // Writes text for a QString and a number for anything else into the upper row, then merges
        // it with the lower row.
        const auto merged = [&](int column, const auto& value) {
            if constexpr (std::is_same_v<std::decay_t<decltype(value)>, QString>)
                sheet.cell(column, b).setText(value);
            else
                sheet.cell(column, b).setNumber(double(value));
            sheet.range(column, b, column, d).merge();
        };
        merged(0, int(k + 1));
        merged(1, persons[k].name);
        const std::vector<TimesheetEntry>& mine = entries.value(persons[k].idn);
        for (const TimesheetEntry& e : mine) {
            // Days outside 1–31 are skipped, so timesheetDayColumn only ever gets a real day.
            if (e.day < 1 || e.day > 31)
                continue;
            sheet.cell(timesheetDayColumn(e.day), b).setText(e.symbol);
            sheet.cell(timesheetDayColumn(e.day), d).setNumber(double(e.hours));
        }
        // The tally is computed from the same entries written to the day columns.
        const TimesheetTally t = tallyTimesheet(mine);
        merged(19, t.days1);
        merged(20, t.hours1);
        merged(37, t.days2);
        merged(38, t.hours2);
        merged(39, t.worked);
        merged(40, t.workedHours);
        merged(41, t.hoursYa);
        merged(42, t.hoursTs);
        merged(43, t.hoursS);
        // Absence counts fill one column per symbol from column 44, with 0 for a symbol the person
        // does not have.
        for (int s = 0; s < absenceSymbols().size(); ++s) {
            const auto it = t.bySymbol.find(absenceSymbols()[s]);
            merged(44 + s, it == t.bySymbol.end() ? 0 : it->second);
        }
        merged(56, t.notWorked);
        // Frames both rows of the person across columns A to column 56.
        FrameRange(sheet, 0, b, 56, d);
    }
    return saved(*doc, r.outDir, QStringLiteral("Табель ") + monthKey(r) + u' ' + brigadeKey(brigade) + QStringLiteral(".ods"));
}

// Statements no. 2 (pay per hour against the norm) and no. 3 (piece-rate pay against the norm
// hours): one row per card of the brigade from row 7, then the totals.
ReportResult writeShort(TDM& dm, const StatementRequest& r, bool second, const BrigadeRef& brigadeRef) {
    const std::vector<StatementCard> cards = readStatementCards(dm, r.year, r.month, r.employer, r.brigade);
    // Statement no. 2 refuses with kNoCards; no. 3 names the brigade.
    if (cards.empty())
        return ReportResult::failed(second ? kNoCards : nobodyInBrigade(brigadeRef, kWithCards, kStatementNotMade));
    // Piece-rate pay is read only for no. 2; no. 3 leaves the hash empty.
    const QHash<int, Money> piecePay = second ? readPieceRatePay(dm, r.year, r.month, r.employer) : QHash<int, Money>();
    // A month without working days gives 0, so the formulas using it yield 0.
    const int days = timesheet::workingDays(dm, r.year, r.month).value_or(0);
    const QString& brigade = brigadeRef.name;
    const QString templatePath = findTemplate(r.formsDir, second ? kSecondTemplate : kThirdTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet sheet = doc->sheet(0);
    sheet.cell(2, 0).setText(piecework::employerShortName(dm, r.employer).trimmed());
    sheet.cell(3, 1).setText(brigade);
    // The last framed column: R for no. 2, J for no. 3.
    const int right = second ? 17 : 9;
    std::vector<int> rows;
    for (size_t k = 0; k < cards.size(); ++k) {
        const StatementCard& c = cards[k];
        const int row = kFirstEmployeeRow + int(k);
        // n is the spreadsheet row number of this card, 0-based row + 1.
        const QString n = QString::number(row + 1);
        rows.push_back(row);
        writeName(sheet, row, int(k + 1), c.fullName());
        if (second) {
            sheet.cell(6, row).setNumber(c.k("NORMOHOURS"));
            sheet.cell(7, row).setNumber(c.k("HOURS"));
            // No hours (or no norm hours of the month) leave the ratios empty instead of an error.
            sheet.cell(8, row).setFormula(QStringLiteral("=IF(H%1=0;\"\";G%1/H%1)").arg(n));
            // Cards missing from piecePay get a default-constructed Money.
            sheet.cell(9, row).setNumber(piecePay.value(c.idn));
            sheet.cell(10, row).setNumber(c.k("SUMPREM"));
            sheet.cell(11, row).setNumber(c.k("PREM_BL"));
            sheet.cell(15, row).setFormula(QStringLiteral("=J%1+K%1+L%1+M%1+N%1+O%1").arg(n));
            sheet.cell(16, row).setFormula(QStringLiteral("=IF(H%1=0;\"\";P%1/H%1)").arg(n));
            // 9 and the month's working days are written as constants into the formula text.
            sheet.cell(17, row).setFormula(QStringLiteral("=IF(H%1=0;\"\";Q%1*9*%2)").arg(n).arg(days));
        } else {
            sheet.cell(6, row).setNumber(c.k("SDELNO"));
            sheet.cell(7, row).setNumber(c.k("NORMOHOURS"));
            // 8 hours per working day times the days.
            sheet.cell(8, row).setFormula(QStringLiteral("=8*%1").arg(days));
            sheet.cell(9, row).setFormula(QStringLiteral("=IF(I%1=0;\"\";H%1/I%1)").arg(n));
        }
    }
    frameRows(sheet, rows, right);
    const int t = kFirstEmployeeRow + int(cards.size());
    // The range runs from the first card row through t, the 1-based number of the last card row.
    const auto total = [&](int column) {
        sheet.cell(column, t).setFormula(QStringLiteral("=SUM(%1%2:%1%3)").arg(letter(column)).arg(kFirstEmployeeRow + 1).arg(t));
    };
    if (second) {
        sheet.cell(6, t).setText(QStringLiteral("Всего:"));
        for (int c = 9; c <= 15; ++c)
            total(c);
    } else {
        sheet.cell(5, t).setText(QStringLiteral("Всего:"));
        if (!cards.empty()) {
            total(6);
            total(7); // the norm hours: the column the totals of this statement are about
        }
    }
    return saved(*doc, QDir(r.outDir).filePath(QStringLiteral("Ведомости")),
                 QStringLiteral("Ведомость №%1 ").arg(second ? 2 : 3) + monthKey(r) + u' ' + brigadeKey(brigadeRef) +
                     QStringLiteral(".ods"));
}

ReportResult writeGrouping(TDM& dm, const StatementRequest& r) {
    // Groups are built from the month's rows; an empty result refuses before any template is
    // loaded.
    const std::vector<GroupTotals> groups = groupRows(readGroupingRows(dm, r.year, r.month, r.employer));
    if (groups.empty())
        return ReportResult::failed(QStringLiteral("Нет сумм ЕСН за этот месяц. Группировка не сформирована."));
    const QString templatePath = findTemplate(r.formsDir, kGroupingTemplate);
    std::optional<ods::Document> doc = loadReportTemplate(templatePath);
    if (!doc)
        return ReportResult::failed(templateFailure(templatePath));
    ods::Sheet first = doc->sheet(0);
    for (size_t k = 0; k < groups.size(); ++k) {
        const GroupTotals& g = groups[k];
        // Groups start at row 2, below the template's heading rows.
        const int row = int(k) + 2;
        first.cell(0, row).setText(g.name);
        const Money sums[] = {g.gross, g.insurance, g.funded, g.ffoms, g.fss, g.tfoms, g.base2011};
        for (int c = 0; c < 7; ++c)
            first.cell(c + 1, row).setNumber(sums[c]);
        // Each group's employees on a sheet of their own, after the first.
        ods::Sheet list = doc->insertSheet(groupSheetName(g.name), int(k) + 1);
        for (size_t e = 0; e < g.employees.size(); ++e) {
            const GroupingRow& p = g.employees[e];
            const int at = int(e);
            list.cell(0, at).setNumber(double(p.idn));
            list.cell(1, at).setText(p.fam);
            list.cell(2, at).setText(p.ima);
            list.cell(3, at).setText(p.otch);
            const Money amounts[] = {p.gross, p.insurance, p.funded, p.ffoms, p.fss, p.tfoms, p.base2011};
            for (int c = 0; c < 7; ++c)
                list.cell(4 + c, at).setNumber(amounts[c]);
        }
    }
    if (!groups.empty())
        FrameRange(first, 0, 2, 7, int(groups.size()) + 1);
    // The file name uses the employer's key, year and month, not monthKey.
    return saved(*doc, r.outDir,
                 QStringLiteral("группировка по бух.статьям - %1_%2_%3.ods").arg(r.employer).arg(r.year).arg(r.month));
}

} // namespace

// PaySheets, Timesheet and Grouping reach the final return and get an empty message.
QString successMessage(StatementKind kind) {
    switch (kind) {
    case StatementKind::Full:
    case StatementKind::Health:
    case StatementKind::Summary:
        return QStringLiteral("Расчетная ведомость успешно сформирована:\r\n");
    case StatementKind::Second:
        return QStringLiteral("Расчетная ведомость №2 успешно сформирована:\r\n");
    case StatementKind::Third:
        return QStringLiteral("Расчетная ведомость №3 успешно сформирована:\r\n");
    case StatementKind::PaySheets:
    case StatementKind::Timesheet:
    case StatementKind::Grouping:
        break;
    }
    return {};
}

// Works by matching text. Besides kNoCards and the template messages recognised by prefix, every
// refusal built in this file ends with one of the three "не сформирован…" endings. That includes
// the missing-brigade messages and the empty-brigade messages.
bool isRefusal(const QString& error) {
    return error == kNoCards || error.startsWith(QStringLiteral("Нет шаблона")) || error.startsWith(QStringLiteral("Шаблон ")) ||
           error.endsWith(QStringLiteral(" не сформирована.")) || error.endsWith(QStringLiteral(" не сформированы.")) ||
           error.endsWith(QStringLiteral(" не сформирован."));
}

QString noBrigadeNumbered(int number) {
    return QStringLiteral("У работодателя нет бригады №%1. Ведомость не сформирована.").arg(number);
}

ReportResult writeStatement(TDM& dm, const StatementRequest& r) {
    // Full, Grouping and Summary can run without a brigade; every other kind refuses when none is
    // given.
    const bool needsBrigade =
        r.kind != StatementKind::Full && r.kind != StatementKind::Grouping && r.kind != StatementKind::Summary;
    if (needsBrigade && !r.brigade)
        return ReportResult::failed(QStringLiteral("Не выбрана бригада. Ведомость не сформирована."));
    try {
        // The brigade is the employer's own: another employer's key lists that employer's people.
        std::optional<BrigadeRef> brigade;
        // Grouping and Summary ignore a given brigade. Full resolves one when it is given and
        // prints all brigades otherwise.
        if (r.brigade && r.kind != StatementKind::Grouping && r.kind != StatementKind::Summary) {
            brigade = brigadeOfEmployer(dm, r.employer, *r.brigade);
            if (!brigade)
                return ReportResult::failed(
                    QStringLiteral("Бригада не найдена у этого работодателя. Ведомость не сформирована."));
        }
        // The dereferences below are only reached for kinds that needed a brigade, which was
        // resolved above or the function already returned.
        switch (r.kind) {
        case StatementKind::Full:
            return writeFull(dm, r, brigade);
        case StatementKind::Health:
            return writeHealth(dm, r, *brigade);
        case StatementKind::PaySheets:
            return writePaySheets(dm, r, *brigade);
        case StatementKind::Timesheet:
            return writeTimesheet(dm, r, *brigade);
        case StatementKind::Grouping:
            return writeGrouping(dm, r);
        case StatementKind::Second:
        case StatementKind::Third:
            return writeShort(dm, r, r.kind == StatementKind::Second, *brigade);
        case StatementKind::Summary:
            return writeSummary(dm, r);
        }
        // Reached only for a kind value outside the enumerators handled above.
        return ReportResult::failed(QStringLiteral("Ошибка!"));
    } catch (const fb::DbError& e) {
        return ReportResult::failed(e.message());
    } catch (const std::exception& e) {
        return ReportResult::failed(QString::fromStdString(e.what()));
    }
}

} // namespace statements
