#pragma once

#include "reports/ods/package.h"

#include <QDate>
#include <QDateTime>
#include <QString>

#include <memory>

class Money;

// The spreadsheet engine: fills OpenDocument spreadsheet templates and saves them, with no office
// application involved. A report opens its template as a new document, writes cells of its
// sheets (by position or by the template's cell names), merges, frames and copies ranges, sets
// row heights and page breaks, adds sheets and saves the result under a new name.
//
// Positions are 0-based: column 0 is A, row 0 is the sheet's first row. Sheet, Cell and Range
// are handles into their Document and are valid while it lives. Every failure throws ods::Error.
namespace ods {

namespace detail {
struct DocumentData;
struct SheetData;
} // namespace detail

class Cell {
public:
    int column() const { return m_column; }
    int row() const { return m_row; }

    void setText(const QString& value); // "\n" starts a new line in the cell
    void setNumber(double value);       // a number value, shown in the cell's format
    void setNumber(const Money& value); // the amount exactly, in roubles with kopecks
    // A date (date-time) value; a cell whose format does not show dates gets dd.mm.yyyy
    // (dd.mm.yyyy hh:mm).
    void setDate(const QDate& value);
    void setDateTime(const QDateTime& value);
    // A formula as typed in the spreadsheet ("=SUM(J7:J20)"); LibreOffice computes it on
    // opening.
    void setFormula(const QString& formula);

    // What the cell shows as text: its paragraphs; for a value without them, the value itself
    // (numbers in the shortest form, dates as dd.mm.yyyy).
    QString text() const;
    // "float", "date", "string", … ; empty for an empty cell or a formula not yet computed.
    QString valueType() const;
    double number() const;   // the number value, 0 when there is none
    QString formula() const; // as typed ("=SUM(J7:J20)"); empty when the cell holds none

private:
    friend class Sheet;
    Cell(detail::SheetData* sheet, int column, int row) : m_sheet(sheet), m_column(column), m_row(row) {}
    detail::SheetData* m_sheet;
    int m_column, m_row;
};

class Range {
public:
    int left() const { return m_left; }
    int top() const { return m_top; }
    int right() const { return m_right; }
    int bottom() const { return m_bottom; }

    // Joins the cells into one, showing the top-left cell's content; the others are kept as
    // covered cells.
    void merge();
    // Thin black lines (0.1 mm) around the range and between all its rows and columns. Only these
    // cells change: cells that shared a style with them keep theirs.
    void frame();
    // Copies the cells to the block whose top-left cell is (column, row) of the same sheet:
    // values, formulas (relative references move with them), styles, merges, and the heights of
    // the rows.
    void copyTo(int column, int row);

private:
    friend class Sheet;
    Range(detail::SheetData* sheet, int left, int top, int right, int bottom)
        : m_sheet(sheet), m_left(left), m_top(top), m_right(right), m_bottom(bottom) {}
    detail::SheetData* m_sheet;
    int m_left, m_top, m_right, m_bottom;
};

class Sheet {
public:
    QString name() const;
    int index() const;

    Cell cell(int column, int row); // throws Error outside the largest sheet
    Range range(int left, int top, int right, int bottom);

    // Row height in hundredths of a millimetre.
    int rowHeight(int row) const;
    void setRowHeight(int row, int height);
    // Printing starts a new page at this row.
    void setPageBreakBefore(int row);
    bool pageBreakBefore(int row) const;

private:
    friend class Document;
    explicit Sheet(detail::SheetData* sheet) : m_sheet(sheet) {}
    detail::SheetData* m_sheet;
};

class Document {
public:
    // Opens a template (an .ods package, or a flat .fods file) as a new, unnamed document.
    // Throws Error when the file is missing, unreadable or not a spreadsheet.
    static Document open(const QString& path);
    // The same for a template's bytes already in memory; `source` names it in messages.
    static Document read(const std::string& raw, const QString& source);

    Document(Document&&) noexcept;
    Document& operator=(Document&&) noexcept;
    ~Document();

    int sheetCount() const;
    Sheet sheet(int index); // 0 = first; throws Error when there is no such sheet
    Sheet sheet(const QString& name);
    // A new empty sheet at `position` (0 = first; the end when beyond it). Throws Error when the
    // name is empty, taken, or holds a character a sheet name cannot have ([]*?:/\).
    Sheet insertSheet(const QString& name, int position);

    // A cell the template names (a named range; the top-left cell of a named block). Throws
    // Error when the template has no such name.
    Cell cellByName(const QString& name);
    bool hasName(const QString& name) const;

    // Saves as an OpenDocument spreadsheet and returns the path written: ".ods" is added when
    // the path does not end with it, missing folders are created, an existing file is replaced
    // (only once the new one is complete). Other formats (".xls") are refused.
    QString saveAs(const QString& path);

private:
    Document();
    std::unique_ptr<detail::DocumentData> d;
};

} // namespace ods
