// Document and Sheet: opening a template, sheets, names, saving.
#include "reports/ods/document.h"

#include "reports/ods/document_data.h"
#include "reports/ods/flat.h"
#include "reports/ods/formula.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstring>

namespace ods {

namespace {

// Converts the path to the file system's encoding, as the std::string that writePackage takes.
std::string local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

Error failure(const QString& text) {
    return Error(text.toStdString());
}

// Collects pugixml output in memory, so that the serialized XML can be stored as a package entry.
struct StringWriter : pugi::xml_writer {
    std::string out;
    void write(const void* data, size_t size) override { out.append(static_cast<const char*>(data), size); }
};

// The namespaces the engine writes attributes and elements of.
const std::pair<const char*, const char*> kNamespaces[] = {
    {"xmlns:office", "urn:oasis:names:tc:opendocument:xmlns:office:1.0"},
    {"xmlns:style", "urn:oasis:names:tc:opendocument:xmlns:style:1.0"},
    {"xmlns:text", "urn:oasis:names:tc:opendocument:xmlns:text:1.0"},
    {"xmlns:table", "urn:oasis:names:tc:opendocument:xmlns:table:1.0"},
    {"xmlns:fo", "urn:oasis:names:tc:opendocument:xmlns:xsl-fo-compatible:1.0"},
    {"xmlns:number", "urn:oasis:names:tc:opendocument:xmlns:datastyle:1.0"},
    {"xmlns:of", "urn:oasis:names:tc:opendocument:xmlns:of:1.2"},
};

// Every namespace the engine writes must be declared on the content root. A missing declaration is
// added, but a prefix bound to a different URI aborts the read, because the engine's prefixed
// names would then mean something else.
void checkNamespaces(pugi::xml_node root, const QString& source) {
    for (const auto& [attribute, uri] : kNamespaces) {
        pugi::xml_attribute a = root.attribute(attribute);
        if (!a)
            root.append_attribute(attribute) = uri;
        else if (std::strcmp(a.value(), uri) != 0)
            throw failure(QStringLiteral("cannot read %1: unexpected namespace for %2")
                              .arg(source, QString::fromUtf8(attribute)));
    }
}

// Names compare case-insensitively: "Total" and "TOTAL" are the same name.
bool sameName(const char* a, const QString& b) {
    return QString::fromUtf8(a).compare(b, Qt::CaseInsensitive) == 0;
}

// The address a named range or a simple named expression stands for.
std::optional<formula::CellAddress> namedAddress(pugi::xml_node container, const QString& name) {
    // The first entry whose name matches decides. For a named expression, an "of:" prefix and a
    // leading "=" are stripped before parsing, so "of:=[.B3]" is parsed as "[.B3]".
    for (pugi::xml_node n : container.children()) {
        if (!sameName(n.attribute("table:name").as_string(), name))
            continue;
        if (std::strcmp(n.name(), "table:named-range") == 0)
            return formula::parseAddress(
                QString::fromUtf8(n.attribute("table:cell-range-address").as_string()));
        if (std::strcmp(n.name(), "table:named-expression") == 0) {
            QString expression = QString::fromUtf8(n.attribute("table:expression").as_string());
            if (expression.startsWith(QStringLiteral("of:")))
                expression = expression.mid(3);
            if (expression.startsWith(u'='))
                expression = expression.mid(1);
            return formula::parseAddress(expression);
        }
    }
    return std::nullopt;
}

// Keeps the manifest in step with saveAs: thumbnail entries are removed and the root entry gets
// the spreadsheet media type. A manifest that is missing or cannot be parsed is left as it is.
void fixManifest(Package& package) {
    const PackageEntry* entry = package.find("META-INF/manifest.xml");
    if (!entry)
        return;
    pugi::xml_document manifest;
    if (!manifest.load_buffer(entry->data.data(), entry->data.size()))
        return;
    pugi::xml_node root = manifest.first_child();
    for (pugi::xml_node e = root.first_child(); e;) {
        // The next sibling is taken before e may be removed, so a removal does not cut the walk
        // short.
        pugi::xml_node next = e.next_sibling();
        const std::string_view path = e.attribute("manifest:full-path").as_string();
        if (path.starts_with("Thumbnails/"))
            root.remove_child(e);
        else if (path == "/")
            e.attribute("manifest:media-type").set_value(std::string(kSpreadsheetMime).c_str());
        e = next;
    }
    StringWriter writer;
    manifest.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    package.set("META-INF/manifest.xml", std::move(writer.out));
}

} // namespace

// The data sits behind a unique_ptr, so moving a Document does not move its SheetData, and Sheets
// taken before the move still point at it. The special members are defaulted here, where
// DocumentData is a complete type.
Document::Document() : d(std::make_unique<detail::DocumentData>()) {}
Document::Document(Document&&) noexcept = default;
Document& Document::operator=(Document&&) noexcept = default;
Document::~Document() = default;

// The whole file is read into memory and handed to read, with the path kept for error messages.
Document Document::open(const QString& path) {
    QFile file(path);
    if (!file.exists())
        throw failure(QStringLiteral("template %1 does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        throw failure(QStringLiteral("cannot open template %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    file.close();
    return read(std::string(bytes.constData(), size_t(bytes.size())), path);
}

// A zip package starts with "PK"; otherwise a '<' within the first 16 bytes marks a flat XML
// document, which is also turned into a package, so both forms are handled alike from then on.
// Anything else is refused.
Document Document::read(const std::string& raw, const QString& path) {
    const std::string name = path.toStdString();
    Document doc;
    detail::DocumentData& data = *doc.d;
    data.source = path;
    if (raw.starts_with("PK"))
        data.package = readPackage(raw, name);
    else if (raw.find('<') != std::string::npos && raw.find('<') < 16)
        data.package = packageFromFlat(raw, name);
    else
        throw failure(QStringLiteral("cannot read template %1: not an OpenDocument spreadsheet").arg(path));

    const PackageEntry* content = data.package.find("content.xml");
    if (!content)
        throw failure(QStringLiteral("cannot read template %1: it has no content.xml").arg(path));
    // parse_ws_pcdata keeps text nodes made only of whitespace, so spaces typed into cells survive
    // a load and a save.
    const pugi::xml_parse_result parsed = data.content.load_buffer(
        content->data.data(), content->data.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed)
        throw failure(QStringLiteral("cannot read template %1: content.xml: %2 at byte %3")
                          .arg(path, QString::fromUtf8(parsed.description()))
                          .arg(parsed.offset));
    pugi::xml_node root = data.content.child("office:document-content");
    data.spreadsheet = root.child("office:body").child("office:spreadsheet");
    if (!data.spreadsheet)
        throw failure(QStringLiteral("cannot read template %1: it is not a spreadsheet").arg(path));
    checkNamespaces(root, path);
    // The style table is attached before any SheetData is built from the tables.
    data.styles.attach(root, &data.package);
    // One SheetData per table, in document order, so a sheet's index matches the order of its
    // table in the file.
    for (pugi::xml_node table : data.spreadsheet.children("table:table"))
        data.sheets.push_back(std::make_unique<detail::SheetData>(&data, table));
    if (data.sheets.empty())
        throw failure(QStringLiteral("cannot read template %1: it has no sheet").arg(path));
    return doc;
}

int Document::sheetCount() const {
    return int(d->sheets.size());
}

// The index is 0-based, but the error message counts sheets from 1.
Sheet Document::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        throw failure(QStringLiteral("%1 has no sheet %2").arg(d->source).arg(index + 1));
    return Sheet(d->sheets[size_t(index)].get());
}

// Matching here is exact and case-sensitive, unlike the duplicate check in insertSheet.
Sheet Document::sheet(const QString& name) {
    for (const auto& s : d->sheets)
        if (QString::fromUtf8(s->table.attribute("table:name").as_string()) == name)
            return Sheet(s.get());
    throw failure(QStringLiteral("%1 has no sheet \"%2\"").arg(d->source, name));
}

// A name may not be blank, may not start or end with an apostrophe, and may not contain any of
// []*?:/\, and it must differ from every existing sheet name ignoring case. The position is
// clamped, so -1 inserts first and any value past the end appends.
Sheet Document::insertSheet(const QString& name, int position) {
    static const QString forbidden = QStringLiteral("[]*?:/\\");
    if (name.trimmed().isEmpty() || name.startsWith(u'\'') || name.endsWith(u'\'') ||
        std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); }))
        throw failure(QStringLiteral("\"%1\" cannot be a sheet name").arg(name));
    for (const auto& s : d->sheets)
        if (sameName(s->table.attribute("table:name").as_string(), name))
            throw failure(QStringLiteral("a sheet named \"%1\" exists already").arg(name));
    position = std::clamp(position, 0, sheetCount());

    // The new table goes before the sheet now at that position, or after the last one, so the XML
    // order and the sheets list stay in step.
    pugi::xml_node table =
        position < sheetCount()
            ? d->spreadsheet.insert_child_before("table:table", d->sheets[size_t(position)]->table)
            : d->spreadsheet.insert_child_after("table:table", d->sheets.back()->table);
    table.append_attribute("table:name") = name.toUtf8().constData();
    // The first sheet's table style carries the page style the sheets print with.
    if (const char* style = d->sheets.front()->table.attribute("table:style-name").as_string(); *style)
        table.append_attribute("table:style-name") = style;
    table.append_child("table:table-column");
    table.append_child("table:table-row").append_child("table:table-cell");
    auto data = std::make_unique<detail::SheetData>(d.get(), table);
    detail::SheetData* added = data.get();
    d->sheets.insert(d->sheets.begin() + position, std::move(data));
    return Sheet(added);
}

// Document-wide names are searched first, then each sheet's own named expressions.
bool Document::hasName(const QString& name) const {
    if (namedAddress(d->spreadsheet.child("table:named-expressions"), name))
        return true;
    for (const auto& s : d->sheets)
        if (namedAddress(s->table.child("table:named-expressions"), name))
            return true;
    return false;
}

// A document-wide name wins over sheet-local ones. An address with no sheet name refers to the
// sheet that owns the name, or to the first sheet when the name is document-wide.
Cell Document::cellByName(const QString& name) {
    auto address = namedAddress(d->spreadsheet.child("table:named-expressions"), name);
    detail::SheetData* owner = nullptr;
    if (!address)
        for (const auto& s : d->sheets)
            if ((address = namedAddress(s->table.child("table:named-expressions"), name))) {
                owner = s.get();
                break;
            }
    if (!address)
        throw failure(QStringLiteral("%1 has no cell named \"%2\"").arg(d->source, name));
    Sheet sheet =
        address->sheet.isEmpty() ? (owner ? Sheet(owner) : this->sheet(0)) : this->sheet(address->sheet);
    return sheet.cell(address->column, address->row);
}

// .xls is refused, and any suffix other than .ods (compared ignoring case) gets ".ods" appended,
// so "report" becomes "report.ods" and "report.txt" becomes "report.txt.ods". The folder is
// created if it is missing, and the path actually written is returned.
QString Document::saveAs(const QString& path) {
    QString target = path;
    const QString suffix = QFileInfo(target).suffix().toLower();
    if (suffix == u"xls")
        throw failure(
            QStringLiteral("cannot save %1: only OpenDocument spreadsheets (.ods) are written").arg(path));
    if (suffix != u"ods")
        target += QStringLiteral(".ods");
    const QFileInfo info(target);
    if (!QDir().mkpath(info.absolutePath()))
        throw failure(
            QStringLiteral("cannot save %1: cannot create the folder %2").arg(target, info.absolutePath()));

    StringWriter writer;
    writer.out.reserve(1 << 20);
    // The content is serialized raw, without indentation, so no whitespace is added inside text.
    d->content.save(writer, "", pugi::format_raw, pugi::encoding_utf8);
    d->package.set("content.xml", std::move(writer.out));
    // The template's preview picture would show the empty form.
    d->package.removeUnder("Thumbnails/");
    // A template (.ots) becomes a document.
    d->package.set("mimetype", std::string(kSpreadsheetMime));
    // fixManifest drops the thumbnail entries, matching the removal above, and gives the root
    // entry the same spreadsheet type as the mimetype entry.
    fixManifest(d->package);
    writePackage(local(info.absoluteFilePath()), d->package, 6);
    // The parsed tree stays the document; the serialized copy is not needed any more.
    d->package.set("content.xml", std::string());
    return target;
}

QString Sheet::name() const {
    return QString::fromUtf8(m_sheet->table.attribute("table:name").as_string());
}

// A linear search by pointer through the document's sheets; -1 when the sheet is not found.
int Sheet::index() const {
    const auto& sheets = m_sheet->doc->sheets;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == m_sheet)
            return int(i);
    return -1;
}

// A row outside 0 to kMaxRows-1 throws, with the message counting rows from 1; the height is read
// from the row's style name.
int Sheet::rowHeight(int row) const {
    if (row < 0 || row >= kMaxRows)
        throw Error("row " + std::to_string(row + 1) + " is outside the sheet");
    const pugi::xml_node node = m_sheet->grid.rowForRead(row);
    return m_sheet->doc->styles.rowHeight(node.attribute("table:style-name").as_string());
}

// styles.rowWithHeight receives the row's current style name and the height, and the name it
// returns is set on the row, creating the attribute if the row had none.
void Sheet::setRowHeight(int row, int height) {
    if (height <= 0)
        throw Error("a row height must be positive");
    pugi::xml_node node = m_sheet->grid.rowForWrite(row);
    const std::string style =
        m_sheet->doc->styles.rowWithHeight(node.attribute("table:style-name").as_string(), height);
    pugi::xml_attribute a = node.attribute("table:style-name");
    (a ? a : node.append_attribute("table:style-name")).set_value(style.c_str());
}

void Sheet::setPageBreakBefore(int row) {
    pugi::xml_node node = m_sheet->grid.rowForWrite(row);
    const std::string style =
        m_sheet->doc->styles.rowWithPageBreak(node.attribute("table:style-name").as_string());
    pugi::xml_attribute a = node.attribute("table:style-name");
    (a ? a : node.append_attribute("table:style-name")).set_value(style.c_str());
}

// A row outside the sheet reads as having no break, whereas rowHeight throws for the same input.
bool Sheet::pageBreakBefore(int row) const {
    if (row < 0 || row >= kMaxRows)
        return false;
    const pugi::xml_node node = m_sheet->grid.rowForRead(row);
    return m_sheet->doc->styles.rowBreaksPage(node.attribute("table:style-name").as_string());
}

} // namespace ods
