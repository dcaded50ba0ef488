/*
 * Maps a table element's rows, columns and cells, where each element may stand for a run of
 * repeated positions, onto 0-based positions. The constructor records row and column runs once,
 * including those nested in header and group elements; the cells of a row are indexed only when
 * first asked for. Reads find the run that holds a position without changing the XML. Writes first
 * append runs to reach the position, then split repeated runs so the returned row and cell
 * elements each stand for one position alone. Runs stay sorted by their first position, which the
 * binary search in findSpan relies on.
 */
#include "reports/ods/grid.h"

#include "reports/ods/package.h"

#include <algorithm>
#include <cstring>

namespace ods {

namespace {

bool named(const pugi::xml_node& node, const char* name) {
    return node.type() == pugi::node_element && std::strcmp(node.name(), name) == 0;
}

// Splits the run spans[index] (a row or cell repeated `count` times) so that `position` has an
// element of its own; copies of the element take the positions before and after. Returns the
// index of the single span.
template <class S>
size_t splitSpan(std::vector<S>& spans, size_t index, int position, const char* attribute) {
    S& span = spans[index];
    // A run of one is already alone and is left as it is.
    if (span.count == 1)
        return index;
    // Trace: a run at 3 with count 5 (positions 3 to 7), split at 5, gives before = 2 and after =
    // 2. Copies cover 3–4 and 6–7, the original element keeps 5 alone, and index + 1 is returned.
    const int before = position - span.first;
    const int after = span.first + span.count - position - 1;
    pugi::xml_node node = span.node;
    pugi::xml_node parent = node.parent();
    std::vector<S> pieces;
    if (before > 0) {
        S piece;
        // insert_copy_before copies the element with its children, so each piece of a repeated row
        // gets the same cells.
        piece.node = parent.insert_copy_before(node, node);
        piece.first = span.first;
        piece.count = before;
        setRepeatCount(piece.node, attribute, before);
        pieces.push_back(std::move(piece));
    }
    S single;
    single.node = node;
    single.first = position;
    single.count = 1;
    setRepeatCount(node, attribute, 1);
    pieces.push_back(std::move(single));
    if (after > 0) {
        S piece;
        piece.node = parent.insert_copy_after(node, node);
        setRepeatCount(piece.node, attribute, after);
        piece.first = position + 1;
        piece.count = after;
        pieces.push_back(std::move(piece));
    }
    // The original element stays in the middle, so anything holding it keeps pointing at the
    // split-out position.
    const size_t singleAt = index + (before > 0 ? 1 : 0);
    spans.erase(spans.begin() + index);
    spans.insert(spans.begin() + index, std::make_move_iterator(pieces.begin()),
                 std::make_move_iterator(pieces.end()));
    return singleAt;
}

// The count of a run that starts at `first`, as the grid keeps it. A template may claim any repeat
// count, but no position past the largest sheet is ever addressed: a run ends there, so that the
// positions summed over a sheet's runs cannot overflow.
int runCount(int first, int claimed, int limit) {
    // Trace: a run starting 6 positions below the limit that claims 1000 keeps 6; a run starting
    // at or past the limit counts as 1.
    return first >= limit ? 1 : std::min(claimed, limit - first);
}

template <class S> size_t findSpan(const std::vector<S>& spans, int position) {
    auto it =
        std::upper_bound(spans.begin(), spans.end(), position, [](int p, const S& s) { return p < s.first; });
    // The result is the last run starting at or before position; the position may still lie past
    // that run's end, which columnCellStyle checks.
    return size_t(it - spans.begin()) - 1;
}

} // namespace

int repeatCount(const pugi::xml_node& node, const char* attribute) {
    // Missing, zero or negative counts are read as 1.
    return std::max(1, node.attribute(attribute).as_int(1));
}

void setRepeatCount(pugi::xml_node node, const char* attribute, int count) {
    // A count of 1 is the default, so the attribute is dropped rather than written.
    if (count <= 1) {
        node.remove_attribute(attribute);
        return;
    }
    pugi::xml_attribute a = node.attribute(attribute);
    if (!a)
        a = node.append_attribute(attribute);
    a.set_value(count);
}

bool isCellElement(const pugi::xml_node& node) {
    return named(node, "table:table-cell") || named(node, "table:covered-table-cell");
}

Grid::Grid(pugi::xml_node table) : m_table(table) {
    // Rows count into m_rowEnd, which later growth extends; columns only need a running position
    // while they are collected.
    collectRows(table);
    int next = 0;
    collectColumns(table, next);
}

void Grid::collectRows(pugi::xml_node parent) {
    for (pugi::xml_node child : parent.children()) {
        if (named(child, "table:table-row")) {
            RowSpan span;
            span.node = child;
            span.first = m_rowEnd;
            span.count = runCount(m_rowEnd, repeatCount(child, kRowsRepeated), kMaxRows);
            m_rowEnd += span.count;
            m_rows.push_back(std::move(span));
        } else if (named(child, "table:table-header-rows") || named(child, "table:table-rows") ||
                   named(child, "table:table-row-group")) {
            // Rows inside header, rows and group elements are numbered on in document order, as if
            // they stood directly in the table.
            collectRows(child);
        }
    }
}

void Grid::collectColumns(pugi::xml_node parent, int& next) {
    for (pugi::xml_node child : parent.children()) {
        if (named(child, "table:table-column")) {
            Span span;
            span.node = child;
            span.first = next;
            span.count = runCount(next, repeatCount(child, kColumnsRepeated), kMaxColumns);
            next += span.count;
            m_columns.push_back(span);
        } else if (named(child, "table:table-header-columns") || named(child, "table:table-columns") ||
                   named(child, "table:table-column-group")) {
            collectColumns(child, next);
        }
    }
}

std::string Grid::columnCellStyle(int column) const {
    if (m_columns.empty() || column < 0)
        return {};
    const size_t i = findSpan(m_columns, column);
    const Span& span = m_columns[i];
    // A column past the last declared column has no default style.
    if (column >= span.first + span.count)
        return {};
    return span.node.attribute("table:default-cell-style-name").as_string();
}

size_t Grid::rowIndexFor(int row, bool create) {
    if (row < 0 || row >= kMaxRows)
        throw Error("row " + std::to_string(row + 1) + " is outside the sheet");
    // Positions past the last row exist only when writing; reads get size_t(-1) and treat the row
    // as absent.
    if (row >= m_rowEnd) {
        if (!create)
            return size_t(-1);
        // The missing rows as one empty run after the last row, to be split below.
        pugi::xml_node node;
        if (m_rows.empty()) {
            node = m_table.append_child("table:table-row");
        } else {
            pugi::xml_node last = m_rows.back().node;
            node = last.parent().insert_child_after("table:table-row", last);
        }
        // The new row element gets one cell so it is not left empty.
        node.append_child("table:table-cell");
        RowSpan span;
        span.node = node;
        span.first = m_rowEnd;
        // Trace: with m_rowEnd = 10 and row = 14, the new run covers rows 10 to 14 with count 5,
        // and the caller then splits it down to row 14.
        span.count = row - m_rowEnd + 1;
        setRepeatCount(node, kRowsRepeated, span.count);
        m_rowEnd = row + 1;
        m_rows.push_back(std::move(span));
    }
    return findSpan(m_rows, row);
}

size_t Grid::splitRow(size_t index, int row) {
    RowSpan& span = m_rows[index];
    if (span.count == 1)
        return index;
    // The copies start without a cell index: it would name the cells of the original element.
    const bool keep = span.indexed;
    // The cell index is moved out before splitSpan replaces the span, then handed back to the
    // single piece, which keeps the original element and so the indexed cells.
    std::vector<Span> cells = std::move(span.cells);
    const int cellEnd = span.cellEnd;
    const size_t single = splitSpan(m_rows, index, row, kRowsRepeated);
    if (keep) {
        m_rows[single].cells = std::move(cells);
        m_rows[single].cellEnd = cellEnd;
        m_rows[single].indexed = true;
    }
    return single;
}

pugi::xml_node Grid::rowForWrite(int row) {
    // The split makes the returned element stand for this row alone, so changes to it touch no
    // other row.
    const size_t i = splitRow(rowIndexFor(row, true), row);
    return m_rows[i].node;
}

pugi::xml_node Grid::rowForRead(int row) {
    const size_t i = rowIndexFor(row, false);
    return i == size_t(-1) ? pugi::xml_node() : m_rows[i].node;
}

void Grid::indexCells(RowSpan& row) {
    if (row.indexed)
        return;
    row.cells.clear();
    int next = 0;
    for (pugi::xml_node child : row.node.children()) {
        if (!isCellElement(child))
            continue;
        Span span;
        span.node = child;
        span.first = next;
        span.count = runCount(next, repeatCount(child, kColumnsRepeated), kMaxColumns);
        next += span.count;
        row.cells.push_back(span);
    }
    row.cellEnd = next;
    row.indexed = true;
}

size_t Grid::cellIndexFor(RowSpan& row, int column, bool create) {
    if (column < 0 || column >= kMaxColumns)
        throw Error("column " + std::to_string(column + 1) + " is outside the sheet");
    indexCells(row);
    if (column >= row.cellEnd) {
        if (!create)
            return size_t(-1);
        pugi::xml_node node = row.cells.empty()
                                  ? row.node.append_child("table:table-cell")
                                  : row.node.insert_child_after("table:table-cell", row.cells.back().node);
        Span span;
        span.node = node;
        span.first = row.cellEnd;
        span.count = column - row.cellEnd + 1;
        setRepeatCount(node, kColumnsRepeated, span.count);
        row.cellEnd = column + 1;
        row.cells.push_back(span);
    }
    return findSpan(row.cells, column);
}

pugi::xml_node Grid::cellForWrite(int column, int row) {
    RowSpan& r = m_rows[splitRow(rowIndexFor(row, true), row)];
    // Both the row and the cell run are split, so the returned element is one cell at one
    // position.
    const size_t i = splitSpan(r.cells, cellIndexFor(r, column, true), column, kColumnsRepeated);
    return r.cells[i].node;
}

pugi::xml_node Grid::cellForRead(int column, int row) {
    const size_t ri = rowIndexFor(row, false);
    // Reads never create or split, so the returned cell may stand for a whole repeated run of
    // cells or rows, and is null past the end.
    if (ri == size_t(-1))
        return {};
    RowSpan& r = m_rows[ri];
    const size_t ci = cellIndexFor(r, column, false);
    return ci == size_t(-1) ? pugi::xml_node() : r.cells[ci].node;
}

} // namespace ods
