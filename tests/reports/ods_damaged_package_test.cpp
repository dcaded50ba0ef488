// Damaged and hostile templates: a package is read part by part as its bytes come and refused,
// naming the file, when its directory claims more than a template holds or names a part twice;
// counts inside the XML (repeated rows and cells, runs of blanks) never turn into that much work.
#include "reports/ods/document.h"
#include "reports/ods/grid.h"
#include "reports/ods/package.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace {

const char* const kContent =
    "<office:document-content xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\" "
    "xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\" "
    "xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>"
    "<table:table table:name=\"Лист1\">%1</table:table></office:spreadsheet></office:body>"
    "</office:document-content>";

std::string contentWith(const char* rows) {
    return QString::fromUtf8(kContent).arg(QString::fromUtf8(rows)).toStdString();
}

// The same content as a flat document (.fods), the form a template is also kept in.
std::string flatOf(std::string content) {
    content.replace(content.find("office:document-content"), 23, "office:document");
    content.replace(content.rfind("office:document-content"), 23, "office:document");
    return content;
}

// The bytes of a package of a spreadsheet with the given parts, as the engine writes it.
std::string packed(const QTemporaryDir& dir, const std::vector<std::pair<std::string, std::string>>& parts) {
    ods::Package package;
    package.set("mimetype", std::string(ods::kSpreadsheetMime));
    for (const auto& [name, data] : parts)
        package.set(name, data);
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("p.ods"))).toStdString();
    ods::writePackage(path, package, 1);
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void putLittle32(std::string& bytes, size_t at, quint32 value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = char(value >> (8 * i) & 0xFF);
}

// Makes the local and central headers of part `name` claim `size` bytes uncompressed.
void claimSize(std::string& bytes, const std::string& name, quint32 size) {
    for (size_t at = 0; (at = bytes.find("PK\x03\x04", at)) != std::string::npos; ++at)
        if (bytes.compare(at + 30, name.size(), name) == 0)
            putLittle32(bytes, at + 22, size);
    for (size_t at = 0; (at = bytes.find("PK\x01\x02", at)) != std::string::npos; ++at)
        if (bytes.compare(at + 46, name.size(), name) == 0)
            putLittle32(bytes, at + 24, size);
}

std::string refusal(const std::string& bytes) {
    try {
        ods::readPackage(bytes, "damaged.ods");
    } catch (const ods::Error& e) {
        return e.what();
    }
    return {};
}

TEST(OdsDamagedPackage, RefusedWithoutAllocatingWhatItClaims) {
    QTemporaryDir dir;
    const std::string good = packed(dir, {{"content.xml", contentWith("<table:table-row/>")}});
    ASSERT_NO_THROW(ods::readPackage(good, "good.ods"));

    struct Case {
        const char* what;
        quint32 claimed;
        const char* says;
    } cases[] = {
        {"gigabytes", 0xFFFFFFF0u, "claims"},
        {"just over the part limit", quint32(ods::kMaxPartBytes + 1), "claims"},
        {"a few bytes more than it holds", 4096, "damaged"},
        {"fewer bytes than it holds", 3, "damaged"},
    };
    for (const Case& c : cases) {
        std::string bytes = good;
        claimSize(bytes, "content.xml", c.claimed);
        const std::string error = refusal(bytes);
        EXPECT_NE(error.find("damaged.ods"), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.what << ": " << error;
    }
}

TEST(OdsDamagedPackage, APartNamedTwiceIsRefused) {
    QTemporaryDir dir;
    std::string bytes = packed(dir, {{"content.xml", contentWith("")}, {"content.xmm", contentWith("")}});
    for (size_t at = 0; (at = bytes.find("content.xmm", at)) != std::string::npos;)
        bytes.replace(at, 11, "content.xml");
    const std::string error = refusal(bytes);
    EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

TEST(OdsDamagedPackage, PartsAreReadInTheOrderThePackageGives) {
    QTemporaryDir dir;
    // The content first and the mimetype last: nothing assumes the usual order.
    ods::Package package;
    package.set("content.xml", contentWith("<table:table-row/>"));
    package.set("styles.xml", "<x/>");
    const std::string path = QFile::encodeName(dir.filePath(QStringLiteral("order.ods"))).toStdString();
    ods::writePackage(path, package, 1);
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const ods::Package read = ods::readPackage(bytes, "order.ods");
    ASSERT_EQ(read.entries.size(), 2u);
    EXPECT_EQ(read.entries[0].name, "content.xml");
    EXPECT_EQ(read.entries[1].name, "styles.xml");
    EXPECT_EQ(read.find("content.xml")->data, package.find("content.xml")->data);
}

TEST(OdsDamagedPackage, CountsInTheXmlAreBounded) {
    // Two runs of two thousand million rows, a cell repeated past the largest sheet, and a run of
    // two thousand million blanks: the sheet opens, reads and writes as usual.
    const std::string xml = contentWith(
        "<table:table-row table:number-rows-repeated=\"2000000000\"><table:table-cell/></table:table-row>"
        "<table:table-row table:number-rows-repeated=\"2000000000\">"
        "<table:table-cell table:number-columns-repeated=\"2147483647\"/><table:table-cell/></table:table-row>");
    ods::Document doc = ods::Document::read(flatOf(xml), QStringLiteral("counts.fods"));
    ods::Sheet sheet = doc.sheet(0);
    EXPECT_EQ(sheet.cell(3, 5).text(), QString());
    sheet.cell(3, 5).setText(QStringLiteral("пять"));
    sheet.cell(ods::kMaxColumns - 1, ods::kMaxRows - 1).setNumber(7);
    EXPECT_EQ(sheet.cell(3, 5).text(), QStringLiteral("пять"));
    EXPECT_EQ(sheet.cell(ods::kMaxColumns - 1, ods::kMaxRows - 1).number(), 7);

    const std::string blanks = contentWith(
        "<table:table-row><table:table-cell office:value-type=\"string\"><text:p>а<text:s text:c=\"2000000000\"/>б"
        "<text:s text:c=\"2000000000\"/></text:p></table:table-cell></table:table-row>");
    ods::Document withBlanks = ods::Document::read(flatOf(blanks), QStringLiteral("blanks.fods"));
    const QString text = withBlanks.sheet(0).cell(0, 0).text();
    EXPECT_LE(text.size(), 32768) << "no more than a cell holds";
    EXPECT_TRUE(text.startsWith(QStringLiteral("а  ")));
    EXPECT_TRUE(text.contains(u'б'));
}

} // namespace
