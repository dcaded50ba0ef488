#pragma once

#include "reports/ods/grid.h"
#include "reports/ods/package.h"
#include "reports/ods/styles.h"

#include <QString>

#include <pugixml.hpp>

#include <memory>
#include <vector>

// What a Document holds; shared by the handles of document.cpp and cells.cpp.
namespace ods::detail {

struct DocumentData;

struct SheetData {
    SheetData(DocumentData* d, pugi::xml_node t) : doc(d), table(t), grid(t) {}
    DocumentData* doc;
    pugi::xml_node table;
    Grid grid;
};

struct DocumentData {
    QString source;  // the template's path, for messages
    Package package; // every part as read; content.xml is written anew when saving
    pugi::xml_document content;
    pugi::xml_node spreadsheet; // office:spreadsheet
    std::vector<std::unique_ptr<SheetData>> sheets;
    Styles styles;
};

// The cell style that applies to the cell element at `column`: its own, else its column's.
std::string effectiveCellStyle(SheetData& sheet, pugi::xml_node cell, int column);
void setCellStyle(pugi::xml_node cell, const std::string& style);

} // namespace ods::detail
