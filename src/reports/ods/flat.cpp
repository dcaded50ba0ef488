/*
 * Turns a flat OpenDocument XML file into the package of separate parts that a zipped document
 * has. packageFromFlat parses the text once. Each part is then built by part(), which gives a new
 * root the flat root's namespace declarations and office:version and copies the listed children
 * under it. manifest() lists the four XML parts that packageFromFlat sets.
 */
#include "reports/ods/flat.h"

#include <pugixml.hpp>

#include <sstream>

namespace ods {

namespace {

std::string serialize(const pugi::xml_document& doc) {
    std::ostringstream out;
    // Raw format adds no indentation or line breaks, so text nodes are written back exactly as
    // they were parsed.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    return out.str();
}

// A part's root: the flat document's namespaces and version, then copies of the named children.
std::string part(const pugi::xml_node& flatRoot, const char* rootName,
                 std::initializer_list<const char*> children) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child(rootName);
    for (const pugi::xml_attribute& a : flatRoot.attributes()) {
        const std::string_view name = a.name();
        // Only namespace declarations and the version are carried over; the root's other
        // attributes, such as office:mimetype, stay behind.
        if (name.starts_with("xmlns:") || name == "office:version")
            root.append_copy(a);
    }
    // A child that the flat file lacks is skipped, so a part may have fewer sections than listed.
    for (const char* child : children)
        if (pugi::xml_node node = flatRoot.child(child))
            root.append_copy(node);
    return serialize(doc);
}

std::string manifest(const std::string& mime) {
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("manifest:manifest");
    root.append_attribute("xmlns:manifest") = "urn:oasis:names:tc:opendocument:xmlns:manifest:1.0";
    root.append_attribute("manifest:version") = "1.2";
    auto entry = [&](const char* path, const char* type) {
        pugi::xml_node e = root.append_child("manifest:file-entry");
        e.append_attribute("manifest:full-path") = path;
        if (std::string_view(path) == "/")
            e.append_attribute("manifest:version") = "1.2";
        e.append_attribute("manifest:media-type") = type;
    };
    // The root entry takes the document's media type, the same value that is written to the
    // mimetype part.
    entry("/", mime.c_str());
    for (const char* name : {"content.xml", "styles.xml", "meta.xml", "settings.xml"})
        entry(name, "text/xml");
    return serialize(doc);
}

} // namespace

Package packageFromFlat(const std::string& xml, const std::string& fileName) {
    pugi::xml_document flat;
    const pugi::xml_parse_result parsed =
        flat.load_buffer(xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!parsed)
        throw Error("cannot read " + fileName + ": " + parsed.description() + " at byte " +
                    std::to_string(parsed.offset));
    const pugi::xml_node root = flat.child("office:document");
    if (!root)
        throw Error("cannot read " + fileName + ": not a flat OpenDocument file");
    // A flat file without office:mimetype is taken as a spreadsheet.
    std::string mime = root.attribute("office:mimetype").as_string();
    if (mime.empty())
        mime = kSpreadsheetMime;

    Package package;
    package.set("mimetype", mime);
    package.set("content.xml",
                part(root, "office:document-content",
                     {"office:scripts", "office:font-face-decls", "office:automatic-styles", "office:body"}));
    package.set("styles.xml", part(root, "office:document-styles",
                                   {"office:font-face-decls", "office:styles", "office:automatic-styles",
                                    "office:master-styles"}));
    package.set("meta.xml", part(root, "office:document-meta", {"office:meta"}));
    package.set("settings.xml", part(root, "office:document-settings", {"office:settings"}));
    package.set("META-INF/manifest.xml", manifest(mime));
    return package;
}

} // namespace ods
