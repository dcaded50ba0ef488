// Cell and Range: values, formulas, merges, frames and copies on one sheet.
#include "reports/ods/document.h"

#include "core/money.h"
#include "reports/ods/document_data.h"
#include "reports/ods/formula.h"
#include "reports/ods/text.h"

#include <charconv>
#include <cmath>
#include <cstring>

namespace ods {

namespace detail {

// A cell's own style wins; without one, the style its column gives to its cells applies, which is
// what the spreadsheet shows for that cell.
std::string effectiveCellStyle(SheetData& sheet, pugi::xml_node cell, int column) {
    const char* own = cell.attribute("table:style-name").as_string();
    return *own ? std::string(own) : sheet.grid.columnCellStyle(column);
}

// An empty style drops the cell's own attribute, so the column style applies again; otherwise the
// attribute is created if it is missing and then overwritten.
void setCellStyle(pugi::xml_node cell, const std::string& style) {
    pugi::xml_attribute a = cell.attribute("table:style-name");
    if (style.empty()) {
        cell.remove_attribute(a);
        return;
    }
    if (!a)
        a = cell.append_attribute("table:style-name");
    a.set_value(style.c_str());
}

} // namespace detail

namespace {

// The value, formula and paragraphs of a cell go; its style, merge, note and drawings stay.
void clearContent(pugi::xml_node cell) {
    // Every attribute that can hold a typed value or a formula is removed, so that, for example, a
    // number written over a date leaves no date-value or old type behind.
    for (const char* name :
         {"office:value-type", "calcext:value-type", "office:value", "office:date-value", "office:time-value",
          "office:boolean-value", "office:string-value", "office:currency", "table:formula"})
        cell.remove_attribute(name);
    text::removeParagraphs(cell);
}

void setAttr(pugi::xml_node node, const char* name, const char* value) {
    pugi::xml_attribute a = node.attribute(name);
    if (!a)
        a = node.append_attribute(name);
    a.set_value(value);
}

// std::to_chars without a precision gives the shortest text that reads back as the same double:
// 0.1 comes out as "0.1", not as a long binary-rounded fraction.
std::string shortest(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Positions are 0-based and both ends are inclusive; a reversed range such as (2, 0)–(1, 0), or
// one that reaches kMaxColumns or kMaxRows, throws Error.
void checkRange(int left, int top, int right, int bottom) {
    if (left < 0 || top < 0 || right < left || bottom < top || right >= kMaxColumns || bottom >= kMaxRows)
        throw Error("invalid cell range (" + std::to_string(left) + ", " + std::to_string(top) + ") – (" +
                    std::to_string(right) + ", " + std::to_string(bottom) + ")");
}

// Makes `target` a copy of `source` (name, attributes and children) without replacing the
// element itself, so that the grid's handles stay valid.
void overwriteCell(pugi::xml_node target, const pugi::xml_node& source) {
    // The target is emptied completely before its name is set, because a copied covered cell must
    // also change the element's name, not only its attributes.
    while (target.first_attribute())
        target.remove_attribute(target.first_attribute());
    while (target.first_child())
        target.remove_child(target.first_child());
    target.set_name(source.name());
    for (const pugi::xml_attribute& a : source.attributes())
        target.append_copy(a);
    for (const pugi::xml_node& child : source.children())
        target.append_copy(child);
}

} // namespace

// The old value or formula is cleared before the string type and the paragraphs are written; the
// style, merge and notes of the cell stay.
void Cell::setText(const QString& value) {
    pugi::xml_node cell = m_sheet->grid.cellForWrite(m_column, m_row);
    clearContent(cell);
    cell.append_attribute("office:value-type") = "string";
    text::setParagraphs(cell, value);
}

// Infinity and NaN have no number text in the file, so they are refused before the cell is
// touched.
void Cell::setNumber(double value) {
    if (!std::isfinite(value))
        throw Error("cannot write a number that is not finite into a cell");
    pugi::xml_node cell = m_sheet->grid.cellForWrite(m_column, m_row);
    clearContent(cell);
    cell.append_attribute("office:value-type") = "float";
    cell.append_attribute("office:value") = shortest(value).c_str();
}

void Cell::setNumber(const Money& value) {
    // Written from the fixed-point amount itself, so no binary fraction creeps into the file.
    std::string digits = value.toString(4).toStdString();
    // Trailing zeros are cut, and then a bare point: "12.5000" becomes "12.5", "7.0000" becomes
    // "7", and "0.0000" becomes "0".
    while (digits.ends_with('0'))
        digits.pop_back();
    if (digits.ends_with('.'))
        digits.pop_back();
    pugi::xml_node cell = m_sheet->grid.cellForWrite(m_column, m_row);
    clearContent(cell);
    cell.append_attribute("office:value-type") = "float";
    cell.append_attribute("office:value") = digits.c_str();
}

namespace {

// styles.dated maps the cell's effective style to one that shows a date, with the time when asked.
// The cell's own style attribute is set only when that name differs, so a cell that already shows
// dates keeps inheriting its column's style.
void writeDate(detail::SheetData* sheet, int column, int row, const QString& isoValue, bool withTime) {
    pugi::xml_node cell = sheet->grid.cellForWrite(column, row);
    clearContent(cell);
    if (isoValue.isEmpty())
        return; // no date (a NULL field) leaves the cell empty
    const std::string style = detail::effectiveCellStyle(*sheet, cell, column);
    const std::string shown = sheet->doc->styles.dated(style, withTime);
    if (shown != style)
        detail::setCellStyle(cell, shown);
    cell.append_attribute("office:value-type") = "date";
    cell.append_attribute("office:date-value") = isoValue.toUtf8().constData();
}

} // namespace

// An invalid date is passed on as an empty string, so the cell is cleared and left empty.
void Cell::setDate(const QDate& value) {
    writeDate(m_sheet, m_column, m_row, value.isValid() ? value.toString(Qt::ISODate) : QString(), false);
}

// The value is written as yyyy-MM-ddTHH:mm:ss, with no milliseconds and no time zone; an invalid
// value leaves the cell empty.
void Cell::setDateTime(const QDateTime& value) {
    writeDate(m_sheet, m_column, m_row,
              value.isValid() ? value.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) : QString(), true);
}

// The A1-style text is converted with formula::toOdf, the counterpart of the formula::toA1 that
// formula() uses to read it back.
void Cell::setFormula(const QString& formula) {
    pugi::xml_node cell = m_sheet->grid.cellForWrite(m_column, m_row);
    clearContent(cell);
    // No cached result: LibreOffice computes formulas without one when it opens the document.
    cell.append_attribute("table:formula") = formula::toOdf(formula).toUtf8().constData();
}

// Paragraphs that are shown take precedence. Without them, the text is rebuilt from the typed
// value: numbers in their shortest form, dates as dd.MM.yyyy, strings and booleans from their
// attributes. A missing cell or an unknown type gives an empty string.
QString Cell::text() const {
    const pugi::xml_node cell = m_sheet->grid.cellForRead(m_column, m_row);
    if (!cell)
        return {};
    const QString shown = text::paragraphs(cell);
    if (!shown.isEmpty())
        return shown;
    const std::string_view type = cell.attribute("office:value-type").as_string();
    if (type == "float" || type == "percentage" || type == "currency")
        return QString::fromStdString(shortest(cell.attribute("office:value").as_double()));
    if (type == "date") {
        const QString iso = QString::fromUtf8(cell.attribute("office:date-value").as_string());
        const QDateTime at = QDateTime::fromString(iso, Qt::ISODate);
        // An ISO value longer than 10 characters carries a time and is shown with hh:mm; otherwise
        // only its first 10 characters, the date part, are read.
        if (iso.size() > 10 && at.isValid())
            return at.toString(QStringLiteral("dd.MM.yyyy hh:mm"));
        return QDate::fromString(iso.left(10), Qt::ISODate).toString(QStringLiteral("dd.MM.yyyy"));
    }
    if (type == "string")
        return QString::fromUtf8(cell.attribute("office:string-value").as_string());
    if (type == "boolean")
        return QString::fromUtf8(cell.attribute("office:boolean-value").as_string());
    return {};
}

// For a cell that cellForRead does not find, the empty node's attribute reads as an empty string,
// so such a cell has no type.
QString Cell::valueType() const {
    const pugi::xml_node cell = m_sheet->grid.cellForRead(m_column, m_row);
    return QString::fromUtf8(cell.attribute("office:value-type").as_string());
}

// A cell without office:value, including one that was never written, reads as 0.
double Cell::number() const {
    return m_sheet->grid.cellForRead(m_column, m_row).attribute("office:value").as_double();
}

QString Cell::formula() const {
    const pugi::xml_node cell = m_sheet->grid.cellForRead(m_column, m_row);
    const char* odf = cell.attribute("table:formula").as_string();
    return *odf ? formula::toA1(QString::fromUtf8(odf)) : QString();
}

// The top-left cell receives the span counts and becomes a plain table-cell even if it was covered
// before, and every other cell in the range becomes a covered cell. For example, (1, 2)–(3, 2)
// spans 3 columns and 1 row and covers (2, 2) and (3, 2). A one-cell range only drops any span
// that cell had.
void Range::merge() {
    pugi::xml_node first = m_sheet->grid.cellForWrite(m_left, m_top);
    first.set_name("table:table-cell");
    const int columns = m_right - m_left + 1;
    const int rows = m_bottom - m_top + 1;
    first.remove_attribute("table:number-columns-spanned");
    first.remove_attribute("table:number-rows-spanned");
    if (columns > 1 || rows > 1) {
        first.append_attribute("table:number-columns-spanned") = columns;
        first.append_attribute("table:number-rows-spanned") = rows;
    }
    for (int r = m_top; r <= m_bottom; ++r)
        for (int c = m_left; c <= m_right; ++c) {
            if (r == m_top && c == m_left)
                continue;
            pugi::xml_node cell = m_sheet->grid.cellForWrite(c, r);
            // A covered cell keeps its content, as a merge in the spreadsheet does.
            cell.set_name("table:covered-table-cell");
            cell.remove_attribute("table:number-columns-spanned");
            cell.remove_attribute("table:number-rows-spanned");
        }
}

// Cells are walked row by row, and the bordered style is looked up again only when a cell's base
// style differs from the previous cell's, so a run of cells with the same style consults the style
// table once.
void Range::frame() {
    std::string lastBase, lastFramed;
    bool any = false;
    for (int r = m_top; r <= m_bottom; ++r)
        for (int c = m_left; c <= m_right; ++c) {
            pugi::xml_node cell = m_sheet->grid.cellForWrite(c, r);
            const std::string base = detail::effectiveCellStyle(*m_sheet, cell, c);
            if (!any || base != lastBase) {
                lastBase = base;
                lastFramed = m_sheet->doc->styles.bordered(base);
                any = true;
            }
            detail::setCellStyle(cell, lastFramed);
        }
}

// The whole target block must lie inside the sheet, which is checked before anything is read; a
// zero offset returns without doing anything.
void Range::copyTo(int column, int row) {
    const int dc = column - m_left;
    const int dr = row - m_top;
    checkRange(column, row, column + (m_right - m_left), row + (m_bottom - m_top));
    if (dc == 0 && dr == 0)
        return;
    // Everything is read before anything is written, so a block may be copied onto itself.
    pugi::xml_document scratch;
    // Row styles and cell copies are collected in row-major order, and each formula is passed
    // through formula::shifted with the offset (dc, dr).
    std::vector<std::string> rowStyles;
    for (int r = m_top; r <= m_bottom; ++r) {
        const pugi::xml_node sourceRow = m_sheet->grid.rowForRead(r);
        rowStyles.emplace_back(sourceRow.attribute("table:style-name").as_string());
        for (int c = m_left; c <= m_right; ++c) {
            const pugi::xml_node source = m_sheet->grid.cellForRead(c, r);
            pugi::xml_node copy =
                source ? scratch.append_copy(source) : scratch.append_child("table:table-cell");
            // The repeat count is dropped so that each copy stands for exactly one cell; a source
            // cell that does not exist is copied as an empty table-cell.
            copy.remove_attribute(kColumnsRepeated);
            if (pugi::xml_attribute f = copy.attribute("table:formula"))
                f.set_value(formula::shifted(QString::fromUtf8(f.value()), dc, dr).toUtf8().constData());
        }
    }
    // The scratch copies are used in the same row-major order they were added, one per target
    // cell. Each target row takes its source row's style, or loses its own when the source row had
    // none.
    pugi::xml_node copy = scratch.first_child();
    for (int r = 0; r <= m_bottom - m_top; ++r) {
        pugi::xml_node targetRow = m_sheet->grid.rowForWrite(row + r);
        if (rowStyles[size_t(r)].empty())
            targetRow.remove_attribute("table:style-name");
        else
            setAttr(targetRow, "table:style-name", rowStyles[size_t(r)].c_str());
        for (int c = 0; c <= m_right - m_left; ++c) {
            overwriteCell(m_sheet->grid.cellForWrite(column + c, row + r), copy);
            copy = copy.next_sibling();
        }
    }
}

// Both range() and cell() validate the position first and throw Error if it falls outside the
// sheet; cell() is the one-position case of that check.
Range Sheet::range(int left, int top, int right, int bottom) {
    checkRange(left, top, right, bottom);
    return Range(m_sheet, left, top, right, bottom);
}

Cell Sheet::cell(int column, int row) {
    checkRange(column, row, column, row);
    return Cell(m_sheet, column, row);
}

} // namespace ods
