/*
 * Derives new automatic styles in content.xml from the style a cell or row already has: borders, a
 * date format, a row height or a page break. attach must be called first. It indexes content's
 * automatic styles by "family/name" and records every name in use. newName uses those names to
 * avoid clashes, and derive caches each result by change and base, so repeated requests return one
 * style. Named styles in styles.xml are parsed lazily, only when showsDates has to follow a parent
 * chain outside content.xml.
 */
#include "reports/ods/styles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace ods {

namespace {

// 452 hundredths of a millimetre, which is 0.452 cm.
constexpr int kDefaultRowHeight = 452;

// The properties element of a style, created first in the style when missing.
pugi::xml_node properties(pugi::xml_node style, const char* name) {
    pugi::xml_node props = style.child(name);
    return props ? props : style.prepend_child(name);
}

// Sets the value of an existing attribute instead of appending a second attribute with the same
// name.
void setAttribute(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}

// Keys look like "table-cell/ce3" or "data/N2".
std::string familyKey(const char* family, const std::string& name) {
    return std::string(family) + '/' + name;
}

} // namespace

int lengthInHundredthsMm(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // strtod skips leading blanks, so "  5mm" is accepted. Empty text, or text without a number,
    // gives -1.
    if (end == text.c_str())
        return -1;
    // The unit must follow the number directly with nothing after it. "1 cm" leaves " cm" and
    // gives -1.
    const std::string unit(end);
    double factor = 0;
    if (unit == "cm")
        factor = 1000;
    else if (unit == "mm")
        factor = 100;
    else if (unit == "in" || unit == "inch")
        factor = 2540;
    else if (unit == "pt")
        factor = 2540.0 / 72;
    else if (unit == "pc")
        factor = 2540.0 / 6;
    else
        return -1;
    // For example, "12.8pt" is 12.8 × 2540 / 72 = 451.56, which rounds to 452.
    return int(std::lround(value * factor));
}

void Styles::attach(pugi::xml_node content, const Package* package) {
    m_content = content;
    m_package = package;
    m_automatic = content.child("office:automatic-styles");
    // The automatic styles container is created before office:body when possible, so the document
    // keeps its element order.
    if (!m_automatic) {
        pugi::xml_node body = content.child("office:body");
        m_automatic = body ? content.insert_child_before("office:automatic-styles", body)
                           : content.append_child("office:automatic-styles");
    }
    // Passing true records every style name in content.xml, which newName must avoid.
    index(m_automatic, m_byKey, true);
}

void Styles::index(pugi::xml_node container, std::unordered_map<std::string, pugi::xml_node>& into,
                   bool names) {
    for (pugi::xml_node style : container.children()) {
        if (style.type() != pugi::node_element)
            continue;
        const char* name = style.attribute("style:name").as_string();
        if (!*name)
            continue;
        // Names are collected from every element that has a style:name, including ones that get no
        // key below.
        if (names)
            m_names.insert(name);
        // Only style:style and number:* elements are keyed. When a key appears twice, the later
        // element wins.
        if (std::strcmp(style.name(), "style:style") == 0)
            into[familyKey(style.attribute("style:family").as_string(), name)] = style;
        else if (std::strncmp(style.name(), "number:", 7) == 0)
            into[familyKey("data", name)] = style;
    }
}

pugi::xml_node Styles::find(const std::string& key) {
    if (auto it = m_byKey.find(key); it != m_byKey.end())
        return it->second;
    // styles.xml is parsed once at most. A missing or unparsable part leaves the common index
    // empty, and that result is not retried.
    if (!m_commonRead) {
        m_commonRead = true;
        if (const PackageEntry* styles = m_package ? m_package->find("styles.xml") : nullptr) {
            if (m_common.load_buffer(styles->data.data(), styles->data.size())) {
                pugi::xml_node root = m_common.child("office:document-styles");
                index(root.child("office:styles"), m_commonByKey, false);
                index(root.child("office:automatic-styles"), m_commonByKey, false);
            }
        }
    }
    if (auto it = m_commonByKey.find(key); it != m_commonByKey.end())
        return it->second;
    return {};
}

std::string Styles::newName(const char* prefix) {
    std::string name;
    // One counter serves all prefixes. If "ceV1" is already taken, the next candidate is "ceV2",
    // and so on.
    do
        name = std::string(prefix) + "V" + std::to_string(++m_counter);
    while (m_names.count(name));
    m_names.insert(name);
    return name;
}

std::string Styles::derive(const char* family, const std::string& base, const std::string& change,
                           const Change& apply) {
    // The key includes both the change and the base. Calling bordered("ce3") twice returns the
    // same derived name, while the same change on a different base makes a separate style.
    const std::string key = change + '|' + familyKey(family, base);
    if (auto it = m_derived.find(key); it != m_derived.end())
        return it->second;
    const bool cell = std::strcmp(family, "table-cell") == 0;
    // The prefix is "ce" for cell styles, "ro" for row styles and "st" for everything else.
    const std::string name = newName(cell ? "ce" : std::strcmp(family, "table-row") == 0 ? "ro" : "st");
    pugi::xml_node style;
    auto source = m_byKey.find(familyKey(family, base));
    if (source != m_byKey.end()) {
        // An automatic style is copied whole: its parent, number format and properties.
        style = m_automatic.append_copy(source->second);
        setAttribute(style, "style:name", name.c_str());
    } else {
        // A base that is not an automatic style in content.xml, or an empty base, becomes the
        // parent of a new, empty style.
        style = m_automatic.append_child("style:style");
        style.append_attribute("style:name") = name.c_str();
        style.append_attribute("style:family") = family;
        if (!base.empty())
            style.append_attribute("style:parent-style-name") = base.c_str();
        else if (cell)
            style.append_attribute("style:parent-style-name") = "Default";
    }
    apply(style);
    // The derived style is registered like any other. A later change based on it copies it whole,
    // so a bordered cell that is then dated keeps its border.
    m_byKey[familyKey(family, name)] = style;
    m_derived[key] = name;
    return name;
}

std::string Styles::bordered(const std::string& cellStyle) {
    return derive("table-cell", cellStyle, "border", [](pugi::xml_node style) {
        pugi::xml_node props = properties(style, "style:table-cell-properties");
        // The side-specific border attributes are removed so that the single fo:border below sets
        // all four sides.
        for (const char* side :
             {"fo:border", "fo:border-top", "fo:border-bottom", "fo:border-left", "fo:border-right",
              "style:border-line-width", "style:border-line-width-top", "style:border-line-width-bottom",
              "style:border-line-width-left", "style:border-line-width-right"})
            props.remove_attribute(side);
        // Black lines 0.1 mm wide on every side: around the range and between its rows and columns.
        props.append_attribute("fo:border") = "0.1mm solid #000000";
    });
}

bool Styles::showsDates(const std::string& cellStyle) {
    std::string name = cellStyle.empty() ? std::string("Default") : cellStyle;
    // The walk follows parent styles for at most 32 levels. The first style with a data style
    // decides the answer, and a style that cannot be found ends the walk with false.
    for (int depth = 0; depth < 32 && !name.empty(); ++depth) {
        const pugi::xml_node style = find(familyKey("table-cell", name));
        if (!style)
            return false;
        if (const char* data = style.attribute("style:data-style-name").as_string(); *data) {
            // The data style is looked up in content.xml first, then in styles.xml. A time format
            // counts as showing dates.
            const pugi::xml_node format = find(familyKey("data", data));
            return format && (std::strcmp(format.name(), "number:date-style") == 0 ||
                              std::strcmp(format.name(), "number:time-style") == 0);
        }
        name = style.attribute("style:parent-style-name").as_string();
    }
    return false;
}

std::string Styles::dateStyle(bool withTime) {
    const std::string kind = withTime ? "datetime" : "date";
    // Only one date format and one date-time format are made, whatever the number of cells that
    // use them.
    if (auto it = m_dateStyles.find(kind); it != m_dateStyles.end())
        return it->second;
    const std::string name = newName("N");
    // The format is prepended, so it sits at the start of the automatic styles.
    pugi::xml_node format = m_automatic.prepend_child("number:date-style");
    format.append_attribute("style:name") = name.c_str();
    auto part = [&](const char* element) {
        format.append_child(element).append_attribute("number:style") = "long";
    };
    auto text = [&](const char* value) { format.append_child("number:text").text().set(value); };
    // Each part uses its long form; the parts are separated by "." and, with a time, by " " and
    // ":".
    part("number:day");
    text(".");
    part("number:month");
    text(".");
    part("number:year");
    if (withTime) {
        text(" ");
        part("number:hours");
        text(":");
        part("number:minutes");
    }
    m_byKey[familyKey("data", name)] = format;
    m_dateStyles[kind] = name;
    return name;
}

std::string Styles::dated(const std::string& cellStyle, bool withTime) {
    // The cell's own style is kept when it already shows dates, so a template's format takes
    // precedence.
    if (showsDates(cellStyle))
        return cellStyle;
    const std::string format = dateStyle(withTime);
    return derive("table-cell", cellStyle, withTime ? "datetime" : "date", [&](pugi::xml_node style) {
        setAttribute(style, "style:data-style-name", format.c_str());
    });
}

int Styles::rowHeight(const std::string& rowStyle) const {
    // Only the automatic styles of content.xml are consulted here, which lets the method be const.
    auto it = m_byKey.find(familyKey("table-row", rowStyle));
    if (it == m_byKey.end())
        return kDefaultRowHeight;
    const int height = lengthInHundredthsMm(
        it->second.child("style:table-row-properties").attribute("style:row-height").as_string());
    // A row style with no height, or a height that is not a length, gives the default.
    return height < 0 ? kDefaultRowHeight : height;
}

std::string Styles::rowWithHeight(const std::string& rowStyle, int height) {
    return derive("table-row", rowStyle, "height" + std::to_string(height), [&](pugi::xml_node style) {
        pugi::xml_node props = properties(style, "style:table-row-properties");
        char value[32];
        // For example, 452 is written as "4.52mm".
        std::snprintf(value, sizeof value, "%.2fmm", height / 100.0);
        setAttribute(props, "style:row-height", value);
        // Turning off the optimal height makes a reader keep the fixed height instead of fitting
        // the row to its content.
        setAttribute(props, "style:use-optimal-row-height", "false");
    });
}

bool Styles::rowBreaksPage(const std::string& rowStyle) const {
    // As with rowHeight, only the automatic styles of content.xml are consulted.
    auto it = m_byKey.find(familyKey("table-row", rowStyle));
    return it != m_byKey.end() &&
           std::strcmp(
               it->second.child("style:table-row-properties").attribute("fo:break-before").as_string(),
               "page") == 0;
}

std::string Styles::rowWithPageBreak(const std::string& rowStyle) {
    return derive("table-row", rowStyle, "break", [](pugi::xml_node style) {
        setAttribute(properties(style, "style:table-row-properties"), "fo:break-before", "page");
    });
}

} // namespace ods
