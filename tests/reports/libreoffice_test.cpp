// What LibreOffice makes of the engine's documents: it computes their formulas and shows their
// values and dates, it converts every kind of form to PDF, and a template it saved itself (as the
// office does after editing one) still fills. These run in CI, where LibreOffice is installed.
#include "cli/cli.h"
#include "core/money.h"
#include "reports/ods/document.h"
#include "reports/pdf_export.h"
#include "reports/template_install.h"

#include "fixtures.h"
#include "libreoffice.h"
#include "ods_reader.h"
#include "support/qt_printers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Each test gets its own temporary directory, and out() names a file inside it, so the forms, CSV
// exports and PDFs of one test never meet those of another and are removed with the fixture.
class LibreOffice : public ::testing::Test {
protected:
    QString out(const QString& name) { return dir.filePath(name); }
    QTemporaryDir dir;
};

// A form using every operation of the engine on the test template.
QString everyOperationForm(const QString& templatePath, const QString& target) {
    // The template may be the packed fixture or a copy that LibreOffice has rewritten. The form is
    // built only through the engine's own calls, and the path returned by saveAs is handed back.
    ods::Document doc = ods::Document::open(templatePath);
    ods::Sheet sheet = doc.sheet(0);
    doc.cellByName(QStringLiteral("fio")).setText(QStringLiteral("Соколова Анна Петровна"));
    // Forty rows, 10 to 49 (A11:E50 in A1 terms). Each row first gets a copy of the template row
    // A4:D4 with its formula and styles, then B, C and E are overwritten. For k = 0, row 10 gets B
    // = 1, C = Money::fromUnits(12345), which is 1.2345 at the scale where 12345678 units are
    // 1234.5678, and E = 2012-01-01. For k = 39, row 49 gets B = 40 and the date 39 days later.
    for (int k = 0; k < 40; ++k) {
        const int row = 10 + k;
        sheet.range(0, 3, 3, 3).copyTo(0, row);
        sheet.cell(1, row).setNumber(k + 1);
        sheet.cell(2, row).setNumber(Money::fromUnits(12345 * (k + 1)));
        sheet.cell(4, row).setDate(QDate(2012, 1, 1).addDays(k));
    }
    // The total row sits just under the forty rows: B51 sums B11:B50, which is 1 + 2 + … + 40 =
    // 820.
    sheet.cell(0, 50).setText(QStringLiteral("Всего:"));
    sheet.cell(1, 50).setFormula(QStringLiteral("=SUM(B11:B50)"));
    // Frames columns A to E from row 9 through the total row. This is why the border check finds a
    // line at (2, 20) and none at (2, 2).
    sheet.range(0, 9, 4, 50).frame();
    // The merge comes before the text, so the signature lands in the top-left cell of A53:E54. Its
    // row height of 1500 is 15 mm, at the scale where 1234 is stored as 12.34mm.
    sheet.range(0, 52, 4, 53).merge();
    sheet.cell(0, 52).setText(QStringLiteral("Подпись  ____________"));
    sheet.setRowHeight(52, 1500);
    sheet.setPageBreakBefore(30);
    // The sheet goes in at index 1, between Лист1 and the template's Итоги, so the saved form has
    // three sheets.
    ods::Sheet extra = doc.insertSheet(QStringLiteral("пофамильно-1"), 1);
    extra.cell(0, 0).setText(QStringLiteral("Второй лист"));
    return doc.saveAs(target);
}

// Values are written with the engine and read back from LibreOffice's CSV of the first sheet, so
// rows[r] is sheet row r with formulas already computed by LibreOffice.
TEST_F(LibreOffice, ComputesFormulasAndShowsValuesAndDates) {
    REQUIRE_LIBREOFFICE();
    ods::Document doc = ods::Document::open(packedFixture(QStringLiteral("engine_template"), dir.path()));
    ods::Sheet sheet = doc.sheet(0);
    // A leading space and a doubled space inside the text must come through LibreOffice unchanged.
    sheet.cell(0, 10).setText(QStringLiteral(" два  пробела"));
    sheet.cell(1, 10).setNumber(0.1);
    // B12 is 1234.5678, so B13 = 0.1 + 1234.5678 = 1234.6678, and C13 rounds B12 to 1234.6.
    sheet.cell(1, 11).setNumber(Money::fromUnits(12345678));
    sheet.cell(1, 12).setFormula(QStringLiteral("=B11+B12"));
    sheet.cell(2, 12).setFormula(QStringLiteral("=ROUND(B12,1)"));
    sheet.cell(3, 10).setDate(QDate(2012, 5, 3)); // a column showing dates
    sheet.cell(4, 10).setDate(QDate(1961, 3, 8)); // a column that does not
    // E15 multiplies D15, the copied formula cell of this row, so it only holds the expected value
    // if the copy's references moved to row 15.
    sheet.range(0, 3, 3, 3).copyTo(0, 14);        // the template row with its formula
    sheet.cell(1, 14).setNumber(4);
    sheet.cell(4, 14).setFormula(QStringLiteral("=D15*1"));
    const QString saved = doc.saveAs(out(QStringLiteral("values.ods")));

    const QList<QStringList> rows = libreOfficeCells(saved, dir.path());
    // The size check keeps the indexing up to rows[14] in bounds. value() gives an empty string
    // for a missing column instead of failing.
    ASSERT_GT(rows.size(), 14);
    EXPECT_EQ(rows[10].value(0), QStringLiteral(" два  пробела"));
    EXPECT_EQ(rows[10].value(1), QStringLiteral("0.1"));
    EXPECT_EQ(rows[11].value(1), QStringLiteral("1234.5678"));
    EXPECT_EQ(rows[12].value(1), QStringLiteral("1234.6678"));
    EXPECT_EQ(rows[12].value(2), QStringLiteral("1234.6"));
    EXPECT_EQ(rows[10].value(3), QStringLiteral("03.05.2012"));
    // Both dates are expected as day.month.year. Column E has no date style, so this one shows as
    // a date only if the engine gives the cell one.
    EXPECT_EQ(rows[10].value(4), QStringLiteral("08.03.1961"));
    EXPECT_EQ(rows[14].value(0), QStringLiteral("Итого"));
    EXPECT_EQ(rows[14].value(4), QStringLiteral("14")) << "the copied formula reads its own row: 4 × 3.5";
}

TEST_F(LibreOffice, TemplateSavedByLibreOfficeStillFills) {
    REQUIRE_LIBREOFFICE();
    // The office opens the template and saves it again: LibreOffice writes it in its own way
    // (cached results, renamed styles, its settings, a preview picture).
    const QString packed = packedFixture(QStringLiteral("engine_template"), dir.path());
    // LibreOffice names its output <base>.ods inside the output folder. Converting into dir itself
    // would target the packed template's own path, so the copy goes into a subfolder.
    QDir(dir.path()).mkdir(QStringLiteral("edited"));
    const QString edited = libreOfficeConvert(packed, QStringLiteral("ods"), QStringLiteral("ods"),
                                              out(QStringLiteral("edited")));
    ASSERT_FALSE(edited.isEmpty());

    // The form is built on LibreOffice's rewrite, not on the packed fixture. It is then checked by
    // the independent reader and by LibreOffice once more.
    const QString saved = everyOperationForm(edited, out(QStringLiteral("from edited.ods")));
    const odsread::Document file = odsread::read(saved);
    const odsread::Sheet& s = file.sheet(QStringLiteral("Лист1"));
    EXPECT_EQ(s.text(1, 1), QStringLiteral("Соколова Анна Петровна"));
    // (1, 49) is B50, the last of the forty rows, which holds 40.
    EXPECT_EQ(s.at(1, 49)->value, QStringLiteral("40"));
    EXPECT_EQ(file.border(s, 2, 20), QStringLiteral("0.1mm solid #000000"));
    EXPECT_EQ(file.border(s, 2, 2), QString());
    EXPECT_FALSE(file.parts.contains(QStringLiteral("Thumbnails/thumbnail.png")))
        << "the empty form's preview goes";
    // Лист1, the inserted sheet and Итоги.
    EXPECT_EQ(file.sheets.size(), 3u);

    const QList<QStringList> rows = libreOfficeCells(saved, dir.path());
    ASSERT_GT(rows.size(), 50);
    // CSV row 50 is the total row that everyOperationForm writes at index 50.
    EXPECT_EQ(rows[50].value(1), QStringLiteral("820")); // 1 + 2 + … + 40
    EXPECT_EQ(rows[1].value(1), QStringLiteral("Соколова Анна Петровна"));
    // The filled form must still convert to PDF through the plain converter.
    EXPECT_FALSE(
        libreOfficeConvert(saved, QStringLiteral("pdf"), QStringLiteral("pdf"), dir.path()).isEmpty());
}

// Every form the engine makes, each shipped template as it is and one form using every
// operation, converts to PDF.
TEST_F(LibreOffice, EveryFormConvertsToPdf) {
    REQUIRE_LIBREOFFICE();
    // The list starts with the every-operation form. Each shipped .ods, in any subfolder, is then
    // opened and saved unchanged by the engine into a shipped/ folder, which saveAs creates.
    QStringList forms;
    forms << everyOperationForm(packedFixture(QStringLiteral("engine_template"), dir.path()),
                                out(QStringLiteral("all operations.ods")));
    const QString shipped = shippedTemplatesDir();
    ASSERT_FALSE(shipped.isEmpty());
    QDirIterator it(shipped, {QStringLiteral("*.ods")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        ods::Document doc = ods::Document::open(source);
        forms << doc.saveAs(out(QStringLiteral("shipped/") + QFileInfo(source).fileName()));
    }
    // At least one shipped template must have been found besides the engine's own form.
    ASSERT_GE(forms.size(), 2);

    // All forms go to convertToPdf in one call. One PDF is expected per form, and each must begin
    // with the PDF signature.
    const PdfConversion pdf = convertToPdf(forms);
    ASSERT_TRUE(pdf.ok()) << pdf.error.toStdString();
    ASSERT_EQ(pdf.pdfs.size(), forms.size());
    for (const QString& path : pdf.pdfs) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        EXPECT_TRUE(f.read(5) == "%PDF-") << path.toStdString();
    }
}

TEST_F(LibreOffice, ToPdfCommand) {
    REQUIRE_LIBREOFFICE();
    // A full path inside the temporary directory is passed, so the PDF is expected beside it under
    // the same base name.
    const QString form = everyOperationForm(packedFixture(QStringLiteral("engine_template"), dir.path()),
                                            out(QStringLiteral("-форма.ods")));
    QString outText, errText;
    QTextStream o(&outText), e(&errText);
    EXPECT_EQ(runCli({QStringLiteral("to-pdf"), form}, o, e), 0) << errText.toStdString();
    // The stream buffers, so it is flushed before outText is searched for the printed PDF path.
    o.flush();
    EXPECT_TRUE(outText.contains(out(QStringLiteral("-форма.pdf")))) << outText.toStdString();
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("-форма.pdf"))));
    // A document that does not exist makes the command exit with 1.
    EXPECT_EQ(runCli({QStringLiteral("to-pdf"), out(QStringLiteral("missing.ods"))}, o, e), 1);
}

// Without LibreOffice the conversion says so and what to install, instead of failing obscurely.
TEST(PdfWithoutLibreOffice, SaysWhatIsMissing) {
    // PATH is pointed at an empty temporary directory for this one command and restored right
    // after, so the tests that follow see the original PATH.
    QTemporaryDir emptyBin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", emptyBin.path().toUtf8());
    QString outText, errText;
    QTextStream o(&outText), e(&errText);
    const int code = runCli({QStringLiteral("to-pdf"), QStringLiteral("x.ods")}, o, e);
    qputenv("PATH", path);
    e.flush();
    EXPECT_EQ(code, 1);
    EXPECT_TRUE(errText.contains(QStringLiteral("LibreOffice is not installed"))) << errText.toStdString();
    EXPECT_TRUE(errText.contains(QStringLiteral("libreoffice-calc-nogui"))) << errText.toStdString();
    // to-pdf without a document exits with 2, a code kept apart from the 1 of a failed conversion.
    EXPECT_EQ(runCli({QStringLiteral("to-pdf")}, o, e), 2);
}

} // namespace
