#pragma once

#include "reports/ods/package.h"

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>

// The automatic styles of content.xml. Cells and rows share styles by name, so a change to one
// cell (a border, a date format, a row height) goes into a new style derived from the one it
// had, and only that cell or row takes the new name; each derived style is made once per base.
namespace ods {

class Styles {
public:
    // `content` is office:document-content; `package` gives styles.xml when a named style's
    // date format is asked for.
    void attach(pugi::xml_node content, const Package* package);

    // The cell style with thin black lines on all four sides.
    std::string bordered(const std::string& cellStyle);
    // The cell style itself when it shows dates already, otherwise one derived from it with the
    // format dd.mm.yyyy (with hh:mm when `withTime`).
    std::string dated(const std::string& cellStyle, bool withTime);

    // Row height in hundredths of a millimetre; a row without a height of its own has the
    // default 0.452 cm.
    int rowHeight(const std::string& rowStyle) const;
    std::string rowWithHeight(const std::string& rowStyle, int height);
    std::string rowWithPageBreak(const std::string& rowStyle);
    bool rowBreaksPage(const std::string& rowStyle) const;

private:
    using Change = std::function<void(pugi::xml_node style)>;

    pugi::xml_node m_content;
    pugi::xml_node m_automatic;
    const Package* m_package = nullptr;
    std::unordered_map<std::string, pugi::xml_node> m_byKey; // "family/name"; data styles as "data/name"
    std::unordered_set<std::string> m_names;
    std::map<std::string, std::string> m_derived;              // "change|family/base" -> derived name
    std::unordered_map<std::string, std::string> m_dateStyles; // "date" / "datetime" -> name
    int m_counter = 0;

    pugi::xml_document m_common; // styles.xml, read on first need
    bool m_commonRead = false;
    std::unordered_map<std::string, pugi::xml_node> m_commonByKey;

    void index(pugi::xml_node container, std::unordered_map<std::string, pugi::xml_node>& into, bool names);
    pugi::xml_node find(const std::string& key);
    std::string newName(const char* prefix);
    std::string derive(const char* family, const std::string& base, const std::string& change,
                       const Change& apply);
    bool showsDates(const std::string& cellStyle);
    std::string dateStyle(bool withTime);
};

// A length of OpenDocument ("0.452cm", "0.178in", "12.8pt", "4.5mm") in hundredths of a
// millimetre; -1 when it is not a length.
int lengthInHundredthsMm(const std::string& text);

} // namespace ods
