#pragma once

#include <pugixml.hpp>

#include <string>
#include <vector>

// Where each row and cell of a sheet is in the XML of table:table. A sheet stores runs of equal
// rows and cells once with a repeat count (a template's empty tail is one row repeated a million
// times) and wraps rows in header and group elements; the grid maps positions to elements and
// splits a run only where a single row or cell is to be changed.
namespace ods {

// The largest sheet LibreOffice opens without losing data.
inline constexpr int kMaxRows = 1048576;
inline constexpr int kMaxColumns = 1024;

class Grid {
public:
    explicit Grid(pugi::xml_node table);

    // The element of one cell, on its own (neither the row nor the cell repeated), created when
    // the sheet does not reach that far. Throws Error beyond the largest sheet.
    pugi::xml_node cellForWrite(int column, int row);
    // The element that holds the cell, possibly a repeated one; null beyond the stored cells.
    pugi::xml_node cellForRead(int column, int row);
    // The row element on its own, created when needed.
    pugi::xml_node rowForWrite(int row);
    // The row element, possibly repeated; null beyond the stored rows.
    pugi::xml_node rowForRead(int row);
    // The cell style the column gives its cells without a style of their own; empty for none.
    std::string columnCellStyle(int column) const;

private:
    struct Span {
        pugi::xml_node node;
        int first = 0;
        int count = 1;
    };
    struct RowSpan : Span {
        std::vector<Span> cells; // built on first use
        int cellEnd = 0;
        bool indexed = false;
    };

    pugi::xml_node m_table;
    std::vector<RowSpan> m_rows;
    int m_rowEnd = 0;
    std::vector<Span> m_columns;

    void collectRows(pugi::xml_node parent);
    void collectColumns(pugi::xml_node parent, int& next);
    size_t rowIndexFor(int row, bool create);
    void indexCells(RowSpan& row);
    size_t splitRow(size_t index, int row);
    size_t cellIndexFor(RowSpan& row, int column, bool create);
};

// The repeat count of a row (table:number-rows-repeated) or cell (table:number-columns-repeated).
int repeatCount(const pugi::xml_node& node, const char* attribute);
void setRepeatCount(pugi::xml_node node, const char* attribute, int count);

inline constexpr const char* kRowsRepeated = "table:number-rows-repeated";
inline constexpr const char* kColumnsRepeated = "table:number-columns-repeated";

bool isCellElement(const pugi::xml_node& node);

} // namespace ods
