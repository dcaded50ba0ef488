// The spreadsheet engine against a template holding what real ones hold (merged and covered
// cells, a named cell on each sheet, cells sharing a style in a repeated run, a million-row
// tail): every operation is written, saved, and read back twice, by the engine reopening the file
// and by an independent reader of the saved package.
#include "core/money.h"
#include "reports/ods/document.h"
#include "reports/ods/formula.h"

#include "fixtures.h"
#include "ods_reader.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test packs engine_template.fods afresh into its own temporary directory through
// templatePath(), so no test sees another's edits. out() places the saved forms beside it.
class OdsEngine : public ::testing::Test {
protected:
    QString templatePath() { return packedFixture(QStringLiteral("engine_template"), dir.path()); }
    QString out(const QString& name) { return dir.filePath(name); }

    QTemporaryDir dir;
};

TEST_F(OdsEngine, ValuesRoundTrip) {
    // The texts cover a leading, doubled and trailing space, a tab, a line break and the
    // XML-special characters. Each must come back exactly, typed as a string.
    const QString texts[] = {
        QStringLiteral("Иванов Иван Иванович"),         QStringLiteral(" ведущий пробел"),
        QStringLiteral("два  пробела и хвост "),        QStringLiteral("таб\tвнутри"),
        QStringLiteral("первая строка\nвторая строка"), QStringLiteral("<&> \"кавычки\""),
    };
    // The numbers include zero, a negative fraction, 0.1 and 1e-7, and are compared for exact
    // equality after the round trip.
    const double numbers[] = {0, 42, -17.25, 0.1, 1234567.89, 1e-7};

    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet sheet = doc.sheet(0);
    for (int i = 0; i < int(std::size(texts)); ++i)
        sheet.cell(0, 10 + i).setText(texts[i]);
    for (int i = 0; i < int(std::size(numbers)); ++i)
        sheet.cell(1, 10 + i).setNumber(numbers[i]);
    sheet.cell(2, 10).setNumber(Money::fromUnits(12345678)); // 1234.5678
    // Money parsed from "-0.10" is stored as a float value, which the independent reader sees as
    // "-0.1".
    sheet.cell(2, 11).setNumber(Money::fromText(QStringLiteral("-0.10")));
    sheet.cell(3, 10).setDate(QDate(2012, 5, 3)); // column D shows dates already
    sheet.cell(4, 10).setDate(QDate(1961, 3, 8)); // column E does not
    sheet.cell(4, 11).setDateTime(QDateTime(QDate(2012, 12, 31), QTime(14, 30)));
    // An invalid QDate clears the cell, so it comes back with no value type at all.
    sheet.cell(4, 12).setDate(QDate()); // no date: an empty cell
    sheet.cell(5, 10).setFormula(QStringLiteral("=SUM(B11:B16)"));
    // The formula is typed with a comma between arguments. formula() later gives it back with ";"
    // (the stored OpenDocument separator), while references return to A1 form.
    sheet.cell(5, 11).setFormula(QStringLiteral("=ROUND(B13,1)&\" руб.\""));
    sheet.cell(6, 10).setText(QStringLiteral("было"));
    // The number replaces the text written just before. The independent reader finds a float with
    // no text paragraph.
    sheet.cell(6, 10).setNumber(5); // a value replaces the text entirely
    const QString saved = doc.saveAs(out(QStringLiteral("values.ods")));

    // The first read-back goes through the engine itself, where text() gives what the cell shows.
    ods::Document back = ods::Document::open(saved);
    ods::Sheet b = back.sheet(0);
    for (int i = 0; i < int(std::size(texts)); ++i) {
        EXPECT_EQ(b.cell(0, 10 + i).text(), texts[i]);
        EXPECT_EQ(b.cell(0, 10 + i).valueType(), QStringLiteral("string"));
    }
    for (int i = 0; i < int(std::size(numbers)); ++i) {
        EXPECT_EQ(b.cell(1, 10 + i).number(), numbers[i]);
        EXPECT_EQ(b.cell(1, 10 + i).valueType(), QStringLiteral("float"));
    }
    // Money shows all four decimals, the date in D uses the column's day.month.year style, and the
    // date-time in E shows hours and minutes.
    EXPECT_EQ(b.cell(2, 10).text(), QStringLiteral("1234.5678"));
    EXPECT_EQ(b.cell(3, 10).text(), QStringLiteral("03.05.2012"));
    EXPECT_EQ(b.cell(4, 11).text(), QStringLiteral("31.12.2012 14:30"));
    EXPECT_EQ(b.cell(4, 12).valueType(), QString());
    EXPECT_EQ(b.cell(5, 10).formula(), QStringLiteral("=SUM(B11:B16)"));
    EXPECT_EQ(b.cell(5, 11).formula(), QStringLiteral("=ROUND(B13;1)&\" руб.\""));
    EXPECT_EQ(b.cell(6, 10).text(), QStringLiteral("5"));

    // The independent reader sees values, not texts, and the date formats.
    const odsread::Document file = odsread::read(saved);
    // The second read-back goes through the independent package reader, which sees raw values,
    // value types and style names.
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    EXPECT_EQ(s.at(1, 13)->value, QStringLiteral("0.1"));
    EXPECT_EQ(s.at(2, 10)->value, QStringLiteral("1234.5678"));
    EXPECT_EQ(s.at(2, 11)->value, QStringLiteral("-0.1"));
    EXPECT_TRUE(s.at(1, 10)->text.isEmpty()) << "numbers are written as values only";
    EXPECT_EQ(s.at(3, 10)->valueType, QStringLiteral("date"));
    EXPECT_EQ(s.at(3, 10)->dateValue, QStringLiteral("2012-05-03"));
    EXPECT_EQ(s.cellStyle(3, 10), QStringLiteral("ce_date")) << "a column that shows dates keeps its style";
    EXPECT_EQ(s.at(4, 11)->dateValue, QStringLiteral("2012-12-31T14:30:00"));
    // E11 holds 1961-03-08 in a column without a date style. The style the engine gave the cell
    // must point at a data style that is a date style.
    const QString shownAs = file.styles.value(s.cellStyle(4, 10)).dataStyle;
    EXPECT_EQ(file.dataStyles.value(shownAs), QStringLiteral("number:date-style"));
    // The stored formula has the "of:" prefix and bracketed ranges; the A1 form is only what
    // formula() returns.
    EXPECT_EQ(s.at(5, 10)->formula, QStringLiteral("of:=SUM([.B11:.B16])"));
    EXPECT_EQ(s.at(6, 10)->valueType, QStringLiteral("float"));
    EXPECT_TRUE(s.at(6, 10)->text.isEmpty());
    EXPECT_EQ(file.mimetype, QStringLiteral("application/vnd.oasis.opendocument.spreadsheet"));
    // The mimetype must be the first part of the package, as OpenDocument packages require.
    EXPECT_EQ(file.parts.first(), QStringLiteral("mimetype"));
}

TEST_F(OdsEngine, NamedCellsAndSheets) {
    ods::Document doc = ods::Document::open(templatePath());
    // The template holds Лист1 and Итоги. Index 2 and the name Лист9 therefore both throw below.
    ASSERT_EQ(doc.sheetCount(), 2);
    EXPECT_EQ(doc.sheet(1).name(), QStringLiteral("Итоги"));
    doc.cellByName(QStringLiteral("fio")).setText(QStringLiteral("Соколова А. П."));
    // "TOTAL" finds a name stored in another case. The cell it finds lies on Итоги at (1, 2),
    // where the read-back finds 99.
    doc.cellByName(QStringLiteral("TOTAL")).setNumber(99); // names are not case-sensitive
    EXPECT_TRUE(doc.hasName(QStringLiteral("fio")));
    EXPECT_FALSE(doc.hasName(QStringLiteral("nope")));
    EXPECT_THROW(doc.cellByName(QStringLiteral("nope")), ods::Error);
    EXPECT_THROW(doc.sheet(2), ods::Error);
    EXPECT_THROW(doc.sheet(QStringLiteral("Лист9")), ods::Error);
    // The second sheet wraps its first row in header rows: positions count through them.
    doc.sheet(QStringLiteral("Итоги")).cell(0, 1).setText(QStringLiteral("под шапкой"));
    const QString saved = doc.saveAs(out(QStringLiteral("names.ods")));

    ods::Document back = ods::Document::open(saved);
    EXPECT_EQ(back.sheet(0).cell(1, 1).text(), QStringLiteral("Соколова А. П."));
    EXPECT_EQ(back.cellByName(QStringLiteral("fio")).text(), QStringLiteral("Соколова А. П."));
    EXPECT_EQ(back.sheet(1).cell(1, 2).number(), 99);
    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& totals = file.sheet(QStringLiteral("Итоги"));
    EXPECT_EQ(totals.text(0, 0), QStringLiteral("Шапка"));
    EXPECT_EQ(totals.text(0, 1), QStringLiteral("под шапкой"));
    // The name keeps its absolute reference to B2, column 1 and row 1 of Лист1.
    EXPECT_EQ(file.names.value(QStringLiteral("fio")), QStringLiteral("$Лист1.$B$2"));
}

TEST_F(OdsEngine, RepeatedRunsSplitOnlyWhereWritten) {
    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet sheet = doc.sheet(0);
    // C3 lies in a run of four cells, A3:D3, stored once with style ce_shared and repeated.
    // Writing it must split the run so that all four keep that style and only C3 gets the text.
    sheet.cell(2, 2).setText(QStringLiteral("середина")); // inside the run of four shared cells
    sheet.cell(7, 500).setNumber(7);                      // deep in the million-row tail
    // Column 1023 and row 1048575 are the largest indexes. One past either, or a negative index,
    // throws.
    sheet.cell(1023, 1048575).setNumber(1);               // the very last cell
    EXPECT_THROW(sheet.cell(1024, 0), ods::Error);
    EXPECT_THROW(sheet.cell(0, 1048576), ods::Error);
    EXPECT_THROW(sheet.cell(-1, 0), ods::Error);
    const QString saved = doc.saveAs(out(QStringLiteral("runs.ods")));

    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    // The row count is 1048576 both before and after the split, so no row moved.
    EXPECT_EQ(s.rowCount, 1048576) << "splitting keeps every row where it was";
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(s.cellStyle(c, 2), QStringLiteral("ce_shared")) << c;
    EXPECT_EQ(s.text(2, 2), QStringLiteral("середина"));
    EXPECT_TRUE(s.text(1, 2).isEmpty());
    EXPECT_TRUE(s.text(3, 2).isEmpty());
    EXPECT_EQ(s.at(7, 500)->value, QStringLiteral("7"));
    EXPECT_EQ(s.at(1023, 1048575)->value, QStringLiteral("1"));
    // The rows just above and below 500 hold no cell in column H, so the write touched row 500
    // alone.
    EXPECT_EQ(s.at(7, 499), nullptr);
    EXPECT_EQ(s.at(7, 501), nullptr);
    EXPECT_EQ(s.rowStyles.at(500), QStringLiteral("ro1")) << "a row split from a run keeps the run's style";
    // The tail of about a million rows must still be stored as a repeated run. Written out row by
    // row, it would far exceed 20000 bytes.
    EXPECT_LT(QFileInfo(saved).size(), 20000) << "the tail stays a repeated run";
}

TEST_F(OdsEngine, FrameChangesOnlyItsCells) {
    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet sheet = doc.sheet(0);
    sheet.range(1, 2, 2, 3).frame();   // B3:C4: two of the shared yellow cells and two of the template row
    sheet.range(5, 20, 6, 21).frame(); // cells that do not exist yet
    // A range whose first column (2) lies after its last (1) is refused.
    EXPECT_THROW(sheet.range(2, 0, 1, 0), ods::Error);
    const QString saved = doc.saveAs(out(QStringLiteral("frame.ods")));

    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    const QString line = QStringLiteral("0.1mm solid #000000");
    // All four cells of B3:C4 and both corners of the new range carry the same thin black line.
    for (auto [c, r] : {std::pair{1, 2}, {2, 2}, {1, 3}, {2, 3}, {5, 20}, {6, 21}})
        EXPECT_EQ(file.border(s, c, r), line) << c << "," << r;
    // Neighbours that shared a style with framed cells keep it, borderless.
    for (auto [c, r] : {std::pair{0, 2}, {3, 2}, {0, 3}, {3, 3}, {1, 1}, {1, 4}, {4, 20}, {7, 21}})
        EXPECT_EQ(file.border(s, c, r), QString()) << c << "," << r;
    // The unframed cells of the shared run keep the original style name, not a derived one.
    EXPECT_EQ(s.cellStyle(0, 2), QStringLiteral("ce_shared"));
    EXPECT_EQ(s.cellStyle(3, 2), QStringLiteral("ce_shared"));
    // A framed cell keeps what its style had: the yellow background, the bold parent style.
    EXPECT_EQ(file.property(s, 1, 2, QStringLiteral("fo:background-color")), QStringLiteral("#ffff00"));
    // The derived style keeps Money as its parent style.
    EXPECT_EQ(file.styles.value(s.cellStyle(2, 3)).parent, QStringLiteral("Money"));
    EXPECT_EQ(file.property(s, 2, 3, QStringLiteral("fo:border-bottom")), QString())
        << "the frame replaces old lines";
    EXPECT_EQ(s.at(2, 3)->value, QStringLiteral("3.5")) << "framing keeps the value";
    // One derived style per original style, not one per cell.
    EXPECT_EQ(s.cellStyle(1, 2), s.cellStyle(2, 2));
}

TEST_F(OdsEngine, MergeAndCopyRange) {
    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet sheet = doc.sheet(0);
    sheet.cell(1, 5).setText(QStringLiteral("слитно"));
    sheet.range(1, 5, 3, 6).merge(); // B6:D7
    // The template row 4 (formula, styles, tall row) replicated further down, twice.
    sheet.range(0, 3, 3, 3).copyTo(0, 9);
    // The second copy goes one row further down. Both copies move their relative references by the
    // row offset.
    sheet.range(0, 3, 3, 3).copyTo(0, 10);
    // A merged block copied elsewhere keeps its merge.
    sheet.range(1, 5, 3, 6).copyTo(5, 30);
    // A block copied onto itself one row down reads everything before writing.
    sheet.range(0, 9, 3, 10).copyTo(0, 10);
    // A two-column block placed at column 1023 would need column 1024, past the last column, so it
    // throws.
    EXPECT_THROW(sheet.range(0, 0, 1, 1).copyTo(1023, 0), ods::Error);
    const QString saved = doc.saveAs(out(QStringLiteral("copy.ods")));

    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    // B6:D7 spans 3 columns and 2 rows. Its other five cells are covered, while E6 next to it is
    // not.
    const odsread::Cell* merged = s.at(1, 5);
    ASSERT_NE(merged, nullptr);
    EXPECT_EQ(merged->columnsSpanned, 3);
    EXPECT_EQ(merged->rowsSpanned, 2);
    for (auto [c, r] : {std::pair{2, 5}, {3, 5}, {1, 6}, {2, 6}, {3, 6}})
        EXPECT_TRUE(s.at(c, r) && s.at(c, r)->covered) << c << "," << r;
    EXPECT_FALSE(s.at(4, 5) && s.at(4, 5)->covered);

    struct Copied {
        int row;
        const char* formula;
    };
    // The expected formulas are the template's =B4*C4+$B$1 moved down: one-based row 10 for index
    // 9, and so on. $B$1 stays fixed. Row 11 comes from the copy of rows 9–10 onto 10–11.
    for (const Copied& c : {Copied{9, "of:=[.B10]*[.C10]+[.$B$1]"}, Copied{10, "of:=[.B11]*[.C11]+[.$B$1]"},
                            Copied{11, "of:=[.B12]*[.C12]+[.$B$1]"}}) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(s.text(0, c.row), QStringLiteral("Итого"));
        EXPECT_EQ(s.at(1, c.row)->value, QStringLiteral("2"));
        EXPECT_EQ(s.cellStyle(2, c.row), QStringLiteral("ce_line"));
        EXPECT_EQ(s.at(3, c.row)->formula, QString::fromUtf8(c.formula));
        EXPECT_EQ(s.rowStyles.at(c.row), QStringLiteral("ro_tall")) << "the row height comes along";
    }
    // Row 12, just past the copies, keeps the ordinary row style rather than the tall one.
    EXPECT_EQ(s.rowStyles.at(12), QStringLiteral("ro1"));
    // The block copied to F31 keeps its three-column span. H32 = (7, 31), its bottom-right corner,
    // is covered.
    const odsread::Cell* block = s.at(5, 30);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->text, QStringLiteral("слитно"));
    EXPECT_EQ(block->columnsSpanned, 3);
    EXPECT_TRUE(s.at(7, 31) && s.at(7, 31)->covered);
    // The source is untouched.
    EXPECT_EQ(s.at(3, 3)->formula, QStringLiteral("of:=[.B4]*[.C4]+[.$B$1]"));
}

TEST_F(OdsEngine, RowHeightsAndPageBreaks) {
    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet sheet = doc.sheet(0);
    // Heights are in hundredths of a millimetre: the template row 3 has 800 and the other rows
    // 452, down to the million-row tail.
    EXPECT_EQ(sheet.rowHeight(3), 800);
    EXPECT_EQ(sheet.rowHeight(2), 452);
    EXPECT_EQ(sheet.rowHeight(200000), 452);
    // Row 1 gets its own height, while rows 0 and 2 keep ro1's 452, as the read-back checks.
    sheet.setRowHeight(1, 1234); // rows 1–3 share ro1
    sheet.setPageBreakBefore(40);
    sheet.setPageBreakBefore(3); // a break on a row with a height of its own keeps the height
    // A zero height is refused.
    EXPECT_THROW(sheet.setRowHeight(1, 0), ods::Error);
    const QString saved = doc.saveAs(out(QStringLiteral("rows.ods")));

    ods::Document back = ods::Document::open(saved);
    ods::Sheet b = back.sheet(0);
    EXPECT_EQ(b.rowHeight(1), 1234);
    EXPECT_EQ(b.rowHeight(0), 452);
    EXPECT_EQ(b.rowHeight(2), 452);
    EXPECT_EQ(b.rowHeight(3), 800);
    EXPECT_TRUE(b.pageBreakBefore(40));
    EXPECT_TRUE(b.pageBreakBefore(3));
    // The breaks stand only on the rows where they were set, not on their neighbours.
    EXPECT_FALSE(b.pageBreakBefore(39));
    EXPECT_FALSE(b.pageBreakBefore(41));
    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    EXPECT_EQ(file.styles.value(s.rowStyles.at(1)).properties.value(QStringLiteral("style:row-height")),
              QStringLiteral("12.34mm"));
    EXPECT_EQ(s.rowStyles.at(0), QStringLiteral("ro1"));
}

TEST_F(OdsEngine, InsertedSheets) {
    ods::Document doc = ods::Document::open(templatePath());
    ods::Sheet group = doc.insertSheet(QStringLiteral("пофамильно-01"), 1);
    group.cell(0, 0).setText(QStringLiteral("Петров"));
    group.cell(4, 2).setNumber(12.5);
    // Index 99 lies past the end, so the sheet is appended as the last one.
    doc.insertSheet(QStringLiteral("В конце"), 99).cell(0, 0).setText(QStringLiteral("последний"));
    // Inserting at 0 shifts every later sheet, so the group sheet inserted at 1 ends up at index
    // 2.
    doc.insertSheet(QStringLiteral("Первый"), 0);
    // The refused names are empty, blank, an existing name in the same or another case, and names
    // holding a slash, brackets, quotes or a question mark.
    for (const QString& bad :
         {QString(), QStringLiteral("  "), QStringLiteral("Лист1"), QStringLiteral("лист1"),
          QStringLiteral("a/b"), QStringLiteral("a[1]"), QStringLiteral("'x'"), QStringLiteral("что?")})
        EXPECT_THROW(doc.insertSheet(bad, 0), ods::Error) << bad.toStdString();
    EXPECT_EQ(group.index(), 2);
    const QString saved = doc.saveAs(out(QStringLiteral("sheets.ods")));

    ods::Document back = ods::Document::open(saved);
    QStringList names;
    for (int i = 0; i < back.sheetCount(); ++i)
        names << back.sheet(i).name();
    EXPECT_EQ(names,
              (QStringList{QStringLiteral("Первый"), QStringLiteral("Лист1"), QStringLiteral("пофамильно-01"),
                           QStringLiteral("Итоги"), QStringLiteral("В конце")}));
    EXPECT_EQ(back.sheet(2).cell(0, 0).text(), QStringLiteral("Петров"));
    EXPECT_EQ(back.sheet(2).cell(4, 2).number(), 12.5);
    EXPECT_EQ(back.sheet(4).cell(0, 0).text(), QStringLiteral("последний"));
    // The name fio still finds its cell, although Лист1 now stands second.
    EXPECT_EQ(back.cellByName(QStringLiteral("fio")).row(), 1) << "names still find their sheets";
}

TEST_F(OdsEngine, SaveAsNamesReplacesAndRefuses) {
    ods::Document doc = ods::Document::open(templatePath());
    doc.sheet(0).cell(0, 0).setText(QStringLiteral("первый"));
    // .ods is added when missing, even when the name already ends in ".5". An upper-case .ODS is
    // kept as it is, missing folders are created, and any other extension is refused before a file
    // is written.
    EXPECT_EQ(doc.saveAs(out(QStringLiteral("a"))), out(QStringLiteral("a.ods")));
    EXPECT_EQ(doc.saveAs(out(QStringLiteral("Ведомость 2012.5"))),
              out(QStringLiteral("Ведомость 2012.5.ods")));
    EXPECT_EQ(doc.saveAs(out(QStringLiteral("b.ODS"))), out(QStringLiteral("b.ODS")));
    EXPECT_EQ(doc.saveAs(out(QStringLiteral("new/folder/c.ods"))), out(QStringLiteral("new/folder/c.ods")));
    EXPECT_THROW(doc.saveAs(out(QStringLiteral("d.xls"))), ods::Error);
    EXPECT_FALSE(QFile::exists(out(QStringLiteral("d.xls"))));
    // An existing document is replaced.
    doc.sheet(0).cell(0, 0).setText(QStringLiteral("второй"));
    doc.saveAs(out(QStringLiteral("a.ods")));
    EXPECT_EQ(ods::Document::open(out(QStringLiteral("a.ods"))).sheet(0).cell(0, 0).text(),
              QStringLiteral("второй"));
    // The pattern a.ods* would also match a temporary file left next to the replaced document.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("a.ods*")}, QDir::Files).size(), 1)
        << "no temporary left";
    // A folder that cannot be made (a file stands in its way) is an error.
    QFile blocker(out(QStringLiteral("blocker")));
    // A plain file named blocker takes the place of the folder that the next save needs.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_THROW(doc.saveAs(out(QStringLiteral("blocker/e.ods"))), ods::Error);
}

TEST_F(OdsEngine, UnusableTemplatesAreErrorsNamingTheFile) {
    // There are four unusable templates: a missing file, bytes that begin like a zip but are not
    // one, a text document package, and a spreadsheet package holding only its mimetype.
    const QString garbage = out(QStringLiteral("garbage.ods"));
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("PK\x03\x04 not really a zip");
    g.close();
    const QString notSpreadsheet = out(QStringLiteral("text.ods"));
    ods::Package text;
    text.set("mimetype", "application/vnd.oasis.opendocument.text");
    text.set("content.xml",
             "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\">"
             "<office:body><office:text/></office:body></office:document-content>");
    ods::writePackage(QFile::encodeName(notSpreadsheet).toStdString(), text);
    const QString noContent = out(QStringLiteral("empty.ods"));
    ods::Package empty;
    empty.set("mimetype", "application/vnd.oasis.opendocument.spreadsheet");
    ods::writePackage(QFile::encodeName(noContent).toStdString(), empty);

    for (const QString& path : {out(QStringLiteral("missing.ods")), garbage, notSpreadsheet, noContent}) {
        try {
            ods::Document::open(path);
            // Reaching this line means open accepted a file it must refuse.
            ADD_FAILURE() << "opened " << path.toStdString();
        } catch (const ods::Error& e) {
            // Each refusal must name the path it was given.
            EXPECT_TRUE(QString::fromUtf8(e.what()).contains(path)) << e.what();
        }
    }
}

TEST(OdsFormula, TypedFormulasBecomeOpenDocumentOnes) {
    struct Case {
        const char* typed;
        const char* stored;
    };
    // References gain brackets with a leading dot or the sheet name, and commas between arguments
    // become semicolons. Commas inside string literals stay, names such as fio pass as they are,
    // an "of:" formula is kept, and a missing "=" is added.
    const Case cases[] = {
        {"=SUM(J7:J20)", "of:=SUM([.J7:.J20])"},
        {"=G7/H7*9*21", "of:=[.G7]/[.H7]*9*21"},
        {"=J7+K7+L7+M7+N7+O7", "of:=[.J7]+[.K7]+[.L7]+[.M7]+[.N7]+[.O7]"},
        {"=$A$1+B$2+$C3", "of:=[.$A$1]+[.B$2]+[.$C3]"},
        {"=Лист2.B3*2", "of:=[Лист2.B3]*2"},
        {"=$'Лист 2'.B3", "of:=[$'Лист 2'.B3]"},
        {"=LOG10(A1)+ATAN2(B1,C1)", "of:=LOG10([.A1])+ATAN2([.B1];[.C1])"},
        {"=\"A1, B2\"&C3", "of:=\"A1, B2\"&[.C3]"},
        {"=fio", "of:=fio"},
        {"=AB12-ZZ1", "of:=[.AB12]-[.ZZ1]"},
        {"of:=[.A1]", "of:=[.A1]"},
        {"A1*2", "of:=[.A1]*2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(ods::formula::toOdf(QString::fromUtf8(c.typed)), QString::fromUtf8(c.stored));
    }
    // toA1 goes the other way, dropping the brackets and the dots before cell references.
    EXPECT_EQ(ods::formula::toA1(QStringLiteral("of:=SUM([.J7:.J20])+[$Лист2.$B$3]")),
              QStringLiteral("=SUM(J7:J20)+$Лист2.$B$3"));
}

TEST(OdsFormula, CopiedFormulasMoveTheirRelativeReferences) {
    struct Case {
        const char* formula;
        int dc, dr;
        const char* moved;
    };
    // dc moves columns and dr moves rows. Parts marked with $ stay, and references inside string
    // literals are left alone. [.A2] moved two rows up would reach row 0, so the result is #REF!.
    const Case cases[] = {
        {"of:=[.B4]*[.C4]", 0, 5, "of:=[.B9]*[.C9]"},
        {"of:=[.$B$1]+[.B$1]+[.$B1]", 2, 3, "of:=[.$B$1]+[.D$1]+[.$B4]"},
        {"of:=SUM([.J7:.J20])", 1, 0, "of:=SUM([.K7:.K20])"},
        {"of:=[Лист2.A1]", 0, 1, "of:=[Лист2.A2]"},
        {"of:=\"[.A1]\"&[.A1]", 0, 1, "of:=\"[.A1]\"&[.A2]"},
        {"of:=[.A2]", 0, -2, "of:=#REF!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formula);
        EXPECT_EQ(ods::formula::shifted(QString::fromUtf8(c.formula), c.dc, c.dr),
                  QString::fromUtf8(c.moved));
    }
}

} // namespace
