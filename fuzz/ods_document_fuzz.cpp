// The spreadsheet engine on mangled templates (.ods packages and flat .fods XML): a template is
// opened or refused with ods::Error; an opened one can be read, written and saved, and the saved
// file opens again with the same sheets and the values written.
#include "core/money.h"
#include "fuzz_check.h"
#include "reports/ods/document.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

QTemporaryDir* scratch = nullptr;

// Reads what a report reads of a template: every sheet's first cells, rows and names.
void readAround(ods::Document& doc) {
    for (int s = 0; s < std::min(doc.sheetCount(), 4); ++s) {
        ods::Sheet sheet = doc.sheet(s);
        FUZZ_CHECK(sheet.index() == s, "sheet index");
        (void)sheet.name();
        for (int row = 0; row < 6; ++row) {
            (void)sheet.rowHeight(row);
            (void)sheet.pageBreakBefore(row);
            for (int column = 0; column < 6; ++column) {
                ods::Cell cell = sheet.cell(column, row);
                (void)cell.text();
                (void)cell.valueType();
                (void)cell.number();
                (void)cell.formula();
            }
        }
    }
    for (const char* name : {"A1", "Date", "Итого", "Sheet1.B2"}) {
        try {
            if (doc.hasName(QString::fromUtf8(name)))
                (void)doc.cellByName(QString::fromUtf8(name)).text();
        } catch (const ods::Error&) {
            // a name whose address is outside the sheets or names no sheet
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/veltron-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string raw(reinterpret_cast<const char*>(data), size);
    std::optional<ods::Document> doc;
    try {
        doc.emplace(ods::Document::read(raw, QStringLiteral("fuzz.ods")));
    } catch (const ods::Error&) {
        return 0;
    }
    FUZZ_CHECK(doc->sheetCount() > 0, "a document without sheets opened");
    try {
        readAround(*doc);
    } catch (const ods::Error&) {
        return 0; // a template the engine refuses to read further (a sheet name a name points to is missing)
    }

    // Writes a report makes: a text and an amount at a place the input picks, a merge, a frame, a
    // copied block, a page break and a new sheet.
    const int column = size > 0 ? data[0] % 40 : 0, row = size > 1 ? data[1] % 200 : 0;
    const QString text = QStringLiteral("Иванов  И.И.\n№ 7");
    const Money amount = Money::fromUnits(123456789);
    const int sheetCount = doc->sheetCount();
    try {
        ods::Sheet sheet = doc->sheet(0);
        sheet.cell(column, row).setText(text);
        sheet.cell(column + 1, row).setNumber(amount);
        sheet.range(column, row + 2, column + 2, row + 3).merge();
        sheet.range(column, row, column + 3, row + 3).frame();
        sheet.range(column, row, column + 1, row).copyTo(column, row + 5);
        sheet.setRowHeight(row, 800);
        sheet.setPageBreakBefore(row + 5);
        doc->insertSheet(QStringLiteral("Лист fuzz"), 1);
    } catch (const ods::Error& e) {
        FUZZ_CHECK(false, "a write refused on an opened template: " + QString::fromUtf8(e.what()));
    }
    FUZZ_CHECK(doc->sheet(0).cell(column, row).text() == text, "written text reads back as another");
    FUZZ_CHECK(doc->sheet(0).cell(column + 1, row).number() == amount.toDouble(), "written amount reads back as another");
    FUZZ_CHECK(doc->sheet(0).cell(column, row + 5).text() == text, "copied text");
    FUZZ_CHECK(doc->sheetCount() == sheetCount + 1, "inserted sheet");

    const QString path = doc->saveAs(scratch->filePath(QStringLiteral("saved.ods")));
    ods::Document again = ods::Document::open(path);
    FUZZ_CHECK(again.sheetCount() == sheetCount + 1, "a sheet lost in saving");
    FUZZ_CHECK(again.sheet(0).cell(column, row).text() == text, "saved text reads back as another");
    FUZZ_CHECK(again.sheet(0).cell(column + 1, row).number() == amount.toDouble(), "saved amount reads back as another");
    FUZZ_CHECK(again.sheet(1).name() == QStringLiteral("Лист fuzz"), "inserted sheet name");
    QFile::remove(path);
    return 0;
}
