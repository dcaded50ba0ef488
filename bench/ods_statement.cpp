// bench_ods_statement: a payroll statement of N rows × 40 columns (names, a date, 34 amounts, a
// row total formula), framed, with a totals row of formulas, filled through the spreadsheet
// engine from a template and saved; against the same content.xml written by a bare string
// builder and packed the same way. See README.md.
#include "bench_options.h"
#include "core/money.h"
#include "reports/ods/document.h"
#include "reports/ods/flat.h"
#include "reports/ods/package.h"

#include "core/text.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Columns A through AN: five leading columns, 34 amounts and a total.
constexpr int kColumns = 40;
constexpr int kFirstAmount = 5;           // F
// kLastAmount is 38, giving amount indices 5–38 (34 values); index 39 holds the row total.
constexpr int kLastAmount = kColumns - 2; // AM; AN holds the row total
constexpr int kHeadRow = 3;               // 0-based: column titles
// Index 4 is row 5 of the sheet, where data starts and where the totals formulas begin.
constexpr int kTemplateRow = 4;           // 0-based: the row the statement repeats

// The arrays hold 8, 6 and 5 names, matching the moduli in line(); changing a size means changing
// its modulus too.
const char* const kSurnames[] = {"Иванов",   "Смирнова", "Кузнецов", "Попова",
                                 "Васильев", "Петрова",  "Соколов",  "Михайлова"};
const char* const kNames[] = {"Анна", "Пётр", "Ольга", "Сергей", "Мария", "Андрей"};
const char* const kPatronymics[] = {"Ивановна", "Петрович", "Сергеевна", "Андреевич", "Олеговна"};

// ColumnName takes a 1-based column number, so col(5) gives "F" and col(39) gives "AN".
std::string col(int c) {
    return ColumnName(c + 1).toStdString();
}

// The statement's row `i` (0-based) as values.
struct Line {
    int number;
    const char *fam, *ima, *otch;
    QDate date;
    // One amount per column from kFirstAmount to kLastAmount, indexed by c − kFirstAmount.
    qint64 units[kLastAmount - kFirstAmount + 1];
};

Line line(int i) {
    Line l;
    l.number = i + 1;
    l.fam = kSurnames[i % 8];
    l.ima = kNames[i % 6];
    l.otch = kPatronymics[i % 5];
    // Dates cycle through 1–28 May 2012.
    l.date = QDate(2012, 5, 1 + i % 28);
    for (int c = kFirstAmount; c <= kLastAmount; ++c)
        l.units[c - kFirstAmount] = qint64((i * 7919 + c * 104729) % 9999999) * 100;
    return l;
}

std::string amountText(qint64 units) {
    // The text has four decimals, with trailing zeros and any dangling point then stripped:
    // "1234.5000" becomes "1234.5" and "1234.0000" becomes "1234".
    std::string s = Money::fromUnits(units).toString(4).toStdString();
    while (s.ends_with('0'))
        s.pop_back();
    if (s.ends_with('.'))
        s.pop_back();
    return s;
}

// These namespaces are shared by the flat template document and the directly built content.xml.
const char* kNamespaces = "xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
                          "xmlns:style=\"urn:oasis:names:tc:opendocument:xmlns:style:1.0\" "
                          "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\" "
                          "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
                          "xmlns:fo=\"urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0\" "
                          "xmlns:number=\"urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0\" "
                          "xmlns:of=\"urn:oasis:names:tc:opendocument:xmlns:of:1.2\" office:version=\"1.2\"";

// The cell styles of the template row by column, and their framed twins.
const char* styleOf(int c) {
    // Column 0 is the number, columns 1–3 the names, column 4 the date and every later column, the
    // total included, a money cell.
    if (c == 0)
        return "ce_no";
    if (c <= 3)
        return "ce_text";
    if (c == 4)
        return "ce_date";
    return "ce_money";
}

// The template uses the plain styles; the direct builder passes true and also writes bordered "_f"
// twins plus a bordered head style for its framed cells.
std::string styles(bool framed) {
    std::string s =
        "<office:automatic-styles>"
        "<number:date-style style:name=\"N1\"><number:day number:style=\"long\"/><number:text>.</number:text>"
        "<number:month number:style=\"long\"/><number:text>.</number:text><number:year "
        "number:style=\"long\"/>"
        "</number:date-style>"
        "<number:number-style style:name=\"N2\"><number:number number:decimal-places=\"2\" "
        "number:min-integer-digits=\"1\" number:grouping=\"true\"/></number:number-style>"
        "<style:style style:name=\"co1\" style:family=\"table-column\"><style:table-column-properties "
        "style:column-width=\"2cm\"/></style:style>"
        "<style:style style:name=\"ro1\" style:family=\"table-row\"><style:table-row-properties "
        "style:row-height=\"0.45cm\"/></style:style>"
        "<style:style style:name=\"ce_title\" style:family=\"table-cell\"><style:text-properties "
        "fo:font-weight=\"bold\"/></style:style>"
        "<style:style style:name=\"ce_head\" style:family=\"table-cell\"><style:text-properties "
        "fo:font-weight=\"bold\"/></style:style>";
    // An empty data style or border is left out of the style element.
    auto cell = [&](const std::string& name, const char* data, const char* border) {
        s += "<style:style style:name=\"" + name +
             "\" style:family=\"table-cell\" style:parent-style-name=\"Default\"";
        if (*data)
            s += std::string(" style:data-style-name=\"") + data + "\"";
        s += "><style:table-cell-properties style:vertical-align=\"middle\"";
        if (*border)
            s += std::string(" fo:border=\"") + border + "\"";
        s += "/></style:style>";
    };
    for (const char* base : {"ce_no", "ce_text", "ce_date", "ce_money"}) {
        // The date cells take the day.month.year style N1, and money cells take N2 with two
        // decimals and grouping.
        const char* data = std::string(base) == "ce_date"    ? "N1"
                           : std::string(base) == "ce_money" ? "N2"
                                                             : "";
        cell(base, data, "");
        if (framed)
            cell(std::string(base) + "_f", data, "0.1mm solid #000000");
    }
    if (framed)
        s += "<style:style style:name=\"ce_head_f\" style:family=\"table-cell\" "
             "style:parent-style-name=\"Default\">"
             "<style:table-cell-properties fo:border=\"0.1mm solid #000000\"/><style:text-properties "
             "fo:font-weight=\"bold\"/></style:style>";
    return s + "</office:automatic-styles>";
}

std::string tableStart() {
    std::string s = "<office:body><office:spreadsheet><table:table table:name=\"Ведомость\">"
                    "<table:table-column table:style-name=\"co1\" table:number-columns-repeated=\"1024\"/>";
    // The title spans all 40 columns, so the other 39 cells of its row are covered.
    s += "<table:table-row table:style-name=\"ro1\"><table:table-cell table:style-name=\"ce_title\" "
         "office:value-type=\"string\" table:number-columns-spanned=\"40\" table:number-rows-spanned=\"1\">"
         "<text:p>Расчётная ведомость</text:p></table:table-cell><table:covered-table-cell "
         "table:number-columns-repeated=\"39\"/></table:table-row>";
    // Two empty rows keep the column titles at index 3; the second row is A2, which the named
    // range period points to.
    s += "<table:table-row table:style-name=\"ro1\"><table:table-cell/></table:table-row>"
         "<table:table-row table:style-name=\"ro1\"><table:table-cell/></table:table-row>";
    return s;
}

std::string headRow(bool framed) {
    std::string s = "<table:table-row table:style-name=\"ro1\">";
    for (int c = 0; c < kColumns; ++c)
        s += std::string("<table:table-cell table:style-name=\"") + (framed ? "ce_head_f" : "ce_head") +
             "\" office:value-type=\"string\"><text:p>Графа " + std::to_string(c + 1) +
             "</text:p></table:table-cell>";
    return s + "</table:table-row>";
}

std::string rowTotal(int row) {
    // The row index is 0-based, hence the + 1: row 4 gives of:=SUM([.F5:.AM5]).
    return "of:=SUM([." + col(kFirstAmount) + std::to_string(row + 1) + ":." + col(kLastAmount) +
           std::to_string(row + 1) + "])";
}

std::string templateRow() {
    std::string s = "<table:table-row table:style-name=\"ro1\">";
    // The template row holds 39 styled empty cells, then the total formula for its own row.
    for (int c = 0; c < kColumns - 1; ++c)
        s += std::string("<table:table-cell table:style-name=\"") + styleOf(c) + "\"/>";
    s += "<table:table-cell table:style-name=\"ce_money\" table:formula=\"" + rowTotal(kTemplateRow) + "\"/>";
    return s + "</table:table-row>";
}

std::string tableEnd(int rowsUsed) {
    // One repeated empty row fills the sheet out to 1 048 576 rows, so rowsUsed must be the exact
    // number of rows already written.
    return "<table:table-row table:style-name=\"ro1\" table:number-rows-repeated=\"" +
           std::to_string(1048576 - rowsUsed) +
           "\"><table:table-cell table:number-columns-repeated=\"1024\"/></table:table-row></table:table>"
           "<table:named-expressions><table:named-range table:name=\"period\" "
           "table:base-cell-address=\"$Ведомость.$A$2\" table:cell-range-address=\"$Ведомость.$A$2\"/>"
           "</table:named-expressions></office:spreadsheet></office:body>";
}

std::string templateFods() {
    // The template is a flat single-XML document of five rows: title, two empty rows, heads and
    // the template row.
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?><office:document ") + kNamespaces +
           " office:mimetype=\"application/vnd.oasis.opendocument.spreadsheet\"><office:styles><style:style "
           "style:name=\"Default\" style:family=\"table-cell\"/></office:styles>" +
           styles(false) + tableStart() + headRow(false) + templateRow() + tableEnd(kTemplateRow + 1) +
           "</office:document>";
}

QString period() {
    return QStringLiteral("за май 2012 года");
}

// Through the engine, as a statement report fills its template.
void fillWithEngine(const QString& templatePath, const QString& target, int rows) {
    ods::Document doc = ods::Document::open(templatePath);
    ods::Sheet sheet = doc.sheet(0);
    // The period text goes into A2 through the named range, not through coordinates.
    doc.cellByName(QStringLiteral("period")).setText(period());
    for (int i = 0; i < rows; ++i) {
        const int r = kTemplateRow + i;
        // Row 0 fills the template row itself, and each later row first copies its cells, styles
        // and total formula to row r.
        if (i > 0)
            sheet.range(0, kTemplateRow, kColumns - 1, kTemplateRow).copyTo(0, r);
        const Line l = line(i);
        sheet.cell(0, r).setNumber(l.number);
        sheet.cell(1, r).setText(QString::fromUtf8(l.fam));
        sheet.cell(2, r).setText(QString::fromUtf8(l.ima));
        sheet.cell(3, r).setText(QString::fromUtf8(l.otch));
        sheet.cell(4, r).setDate(l.date);
        for (int c = kFirstAmount; c <= kLastAmount; ++c)
            sheet.cell(c, r).setNumber(Money::fromUnits(l.units[c - kFirstAmount]));
    }
    // The totals go in the row right after the data: 5 000 rows put them at index 5004 (row 5005),
    // summing F5:F5004.
    const int totals = kTemplateRow + rows;
    sheet.cell(1, totals).setText(QStringLiteral("Всего:"));
    // The loop runs through kColumns − 1, so the row-total column AN is summed as well.
    for (int c = kFirstAmount; c < kColumns; ++c)
        sheet.cell(c, totals).setFormula(
            QStringLiteral("=SUM(%1%2:%1%3)").arg(ColumnName(c + 1)).arg(kTemplateRow + 1).arg(totals));
    // The frame covers the head row down through the totals row.
    sheet.range(0, kHeadRow, kColumns - 1, totals).frame();
    doc.saveAs(target);
}

void escapeInto(std::string& out, const char* text) {
    // Only <, > and & are escaped, which is enough for text placed inside elements.
    for (const char* p = text; *p; ++p) {
        switch (*p) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        default:
            out += *p;
        }
    }
}

// The lower bound: the same content.xml from a bare string builder, packed the same way.
void writeDirectly(const ods::Package& templatePackage, const QString& target, int rows) {
    std::string s;
    // The buffer is reserved at roughly 4 000 bytes per row.
    s.reserve(size_t(rows) * 4000);
    s += std::string("<?xml version=\"1.0\"?><office:document-content ") + kNamespaces + ">";
    s += styles(true) + tableStart();
    s += headRow(true);
    for (int i = 0; i < rows; ++i) {
        const int r = kTemplateRow + i;
        const Line l = line(i);
        s += "<table:table-row table:style-name=\"ro1\">";
        s += "<table:table-cell table:style-name=\"ce_no_f\" office:value-type=\"float\" office:value=\"" +
             std::to_string(l.number) + "\"/>";
        for (const char* name : {l.fam, l.ima, l.otch}) {
            s += "<table:table-cell table:style-name=\"ce_text_f\" office:value-type=\"string\"><text:p>";
            escapeInto(s, name);
            s += "</text:p></table:table-cell>";
        }
        s += "<table:table-cell table:style-name=\"ce_date_f\" office:value-type=\"date\" "
             "office:date-value=\"" +
             l.date.toString(Qt::ISODate).toStdString() + "\"/>";
        for (int c = kFirstAmount; c <= kLastAmount; ++c)
            s += "<table:table-cell table:style-name=\"ce_money_f\" office:value-type=\"float\" "
                 "office:value=\"" +
                 amountText(l.units[c - kFirstAmount]) + "\"/>";
        // Each row's total formula refers to its own sheet row r.
        s += "<table:table-cell table:style-name=\"ce_money_f\" table:formula=\"" + rowTotal(r) + "\"/>";
        s += "</table:table-row>";
    }
    const int totals = kTemplateRow + rows;
    // Cell for cell like the engine's totals row: A empty, "Всего:" in B, two empty text cells, an
    // empty date cell, then formulas from F through AN.
    s += "<table:table-row table:style-name=\"ro1\"><table:table-cell table:style-name=\"ce_no_f\"/>"
         "<table:table-cell table:style-name=\"ce_text_f\" "
         "office:value-type=\"string\"><text:p>Всего:</text:p>"
         "</table:table-cell><table:table-cell table:style-name=\"ce_text_f\" "
         "table:number-columns-repeated=\"2\"/>"
         "<table:table-cell table:style-name=\"ce_date_f\"/>";
    for (int c = kFirstAmount; c < kColumns; ++c)
        s += "<table:table-cell table:style-name=\"ce_money_f\" table:formula=\"of:=SUM([." + col(c) +
             std::to_string(kTemplateRow + 1) + ":." + col(c) + std::to_string(totals) + "])\"/>";
    s += "</table:table-row>";
    // tableEnd counts every row written, the totals row included.
    s += tableEnd(totals + 1) + "</office:document-content>";
    // The template package is copied and only its content.xml is replaced.
    ods::Package package = templatePackage;
    package.set("content.xml", std::move(s));
    ods::writePackage(QFile::encodeName(target).toStdString(), package, 6);
}

template <class Work> double bestOf(int runs, Work&& work) {
    // Only the fastest run counts, and no separate warm-up run precedes the timed ones.
    double best = 1e9;
    for (int k = 0; k < runs; ++k) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, timer.nsecsElapsed() / 1e9);
    }
    return best;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    int rows = 5000;
    int runs = 3;
    const bool parsed = parseIntOptions(app.arguments().mid(1),
                                        {{QStringLiteral("--rows"), &rows}, {QStringLiteral("--runs"), &runs}});
    // Counts below 1 for rows or runs are rejected with exit code 2.
    if (!parsed || rows < 1 || runs < 1) {
        std::fprintf(stderr, "usage: bench_ods_statement [--rows N] [--runs K]\n");
        return 2;
    }
    try {
        QTemporaryDir dir;
        // The template is built once in memory and written as a package, and the engine opens that
        // file on every run.
        const ods::Package templatePackage = ods::packageFromFlat(templateFods(), "statement template");
        const QString templatePath = dir.filePath(QStringLiteral("ведомость.ods"));
        ods::writePackage(QFile::encodeName(templatePath).toStdString(), templatePackage, 6);
        const QString viaEngine = dir.filePath(QStringLiteral("engine.ods"));
        const QString direct = dir.filePath(QStringLiteral("direct.ods"));

        const double engine = bestOf(runs, [&] { fillWithEngine(templatePath, viaEngine, rows); });
        // The bare writer reuses the in-memory template package, so its time includes no template
        // reading.
        const double bare = bestOf(runs, [&] { writeDirectly(templatePackage, direct, rows); });

        // Both files hold the statement: spot checks through the engine.
        ods::Document a = ods::Document::open(viaEngine);
        ods::Document b = ods::Document::open(direct);
        // Both files are read back through the engine and spot-checked at the first, middle and
        // last data rows and the totals row, across columns A, B, E, F, AM and AN, comparing text
        // and formulas.
        for (int r : {kTemplateRow, kTemplateRow + rows / 2, kTemplateRow + rows - 1, kTemplateRow + rows})
            for (int c : {0, 1, 4, kFirstAmount, kLastAmount, kColumns - 1})
                if (a.sheet(0).cell(c, r).text() != b.sheet(0).cell(c, r).text() ||
                    a.sheet(0).cell(c, r).formula() != b.sheet(0).cell(c, r).formula()) {
                    std::fprintf(stderr, "bench_ods_statement: the two files differ at %s%d\n",
                                 col(c).c_str(), r + 1);
                    return 1;
                }

        std::printf("statement of %d rows x %d columns, framed, with totals (best of %d)\n", rows, kColumns,
                    runs);
        std::printf("  engine (open template, fill, frame, save): %7.3f s  %8lld bytes\n", engine,
                    (long long)QFileInfo(viaEngine).size());
        std::printf("  string builder + the same packing:          %7.3f s  %8lld bytes\n", bare,
                    (long long)QFileInfo(direct).size());
        // A ratio above 1 means the engine took longer than the string builder.
        std::printf("  ratio: %.2f\n", engine / bare);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_ods_statement: %s\n", e.what());
        return 1;
    }
    return 0;
}
