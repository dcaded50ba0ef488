/*
 * Reads a saved .ods package into plain structures for test assertions. read lists the zip's
 * parts, takes mimetype and content.xml through readPart, then walks content.xml once with a
 * streaming reader. That walk fills Document's automatic styles, data styles and named ranges, and
 * one Sheet per table. Cells are buffered per row in rowCells and written out at the row's end
 * element, once for each repeat, so they land in Sheet::cells under their real (column, row).
 * Sheet and Document then answer lookups: a cell's text, its style (falling back to the column
 * default), and style properties followed up the parent chain.
 */
#pragma once

// An independent reader of saved .ods files for tests: unzips with libzip and reads content.xml
// with QXmlStreamReader, none of the engine's code. It expands repeated rows and cells (empty
// repeated runs are only counted) and resolves each cell's style to its properties.

#include <QMap>
#include <QString>
#include <QStringList>
#include <QXmlStreamReader>

#include <zip.h>

#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace odsread {

// covered marks a table:covered-table-cell, the kind hidden under a merged cell. read clamps
// missing or zero span attributes up to 1, so the spans are never below 1.
struct Cell {
    bool covered = false;
    QString style;     // own style name (empty: the column's default)
    QString valueType; // office:value-type
    QString value;     // office:value
    QString dateValue; // office:date-value
    QString formula;   // table:formula
    QString text;      // paragraphs joined by "\n", blanks of text:s expanded
    int columnsSpanned = 1, rowsSpanned = 1;
};

struct Style {
    QString family, parent, dataStyle;
    QMap<QString, QString> properties; // attributes of the *-properties children
};

struct Sheet {
    QString name;
    // A cell that read judged empty has no entry, so a missing key means an empty cell. The map
    // orders its keys by column first and then by row.
    std::map<std::pair<int, int>, Cell> cells; // (column, row) of cells that hold anything
    std::map<int, QString> rowStyles;          // row → its style, for rows that have one
    // Indexed by column. Declared columns past the 1024th are not stored, so cellStyle returns an
    // empty style for them.
    std::vector<QString> columnDefaults;       // default cell style per column (first 1024)
    // Set at every row end to the running row index, so it is one past the last row. Repeats count
    // in full, even past the 2048 copies that are actually stored.
    int rowCount = 0;                          // rows described, repeated ones counted

    // The pointer refers into cells and is nullptr for a cell that holds nothing.
    const Cell* at(int column, int row) const {
        auto it = cells.find({column, row});
        return it == cells.end() ? nullptr : &it->second;
    }
    QString text(int column, int row) const { return at(column, row) ? at(column, row)->text : QString(); }
    // A cell's own style wins. For example, an unstyled cell in column 2 gets columnDefaults[2]
    // when at least three columns were declared, and an empty string otherwise.
    QString cellStyle(int column, int row) const {
        const Cell* c = at(column, row);
        if (c && !c->style.isEmpty())
            return c->style;
        return column < int(columnDefaults.size()) ? columnDefaults[size_t(column)] : QString();
    }
};

struct Document {
    std::vector<Sheet> sheets;
    QMap<QString, Style> styles;       // automatic styles of content.xml, by name
    QMap<QString, QString> dataStyles; // data style name → element name (number:date-style …)
    QMap<QString, QString> names;      // named range → cell-range-address
    QStringList parts;                 // the package's part names, in order
    QString mimetype;

    // If two sheets share a name, the first one is returned. If no sheet has the name,
    // std::runtime_error is thrown.
    const Sheet& sheet(const QString& name) const {
        for (const Sheet& s : sheets)
            if (s.name == name)
                return s;
        throw std::runtime_error("no sheet " + name.toStdString());
    }
    // A property of a cell's style, following the parents among the automatic styles.
    QString property(const Sheet& s, int column, int row, const QString& name) const {
        QString style = s.cellStyle(column, row);
        // The cap of 10 steps ends the walk even if parents refer to each other in a cycle. The
        // walk also stops at a name that is not among content.xml's automatic styles (only
        // content.xml is parsed), so a property inherited from any other style comes back empty.
        for (int depth = 0; depth < 10 && styles.contains(style); ++depth) {
            const Style& st = styles[style];
            if (st.properties.contains(name))
                return st.properties[name];
            style = st.parent;
        }
        return {};
    }
    // Only the combined fo:border attribute is looked up. A style that sets each side under its
    // own attribute yields an empty string here.
    QString border(const Sheet& s, int column, int row) const {
        return property(s, column, row, QStringLiteral("fo:border"));
    }
};

// Returns an empty array when the entry is not in the archive. Otherwise the buffer is sized from
// the entry's size as reported by zip_stat and filled by a single zip_fread.
inline QByteArray readPart(zip_t* z, const char* name) {
    zip_stat_t st;
    if (zip_stat(z, name, 0, &st) != 0)
        return {};
    zip_file_t* f = zip_fopen(z, name, 0);
    QByteArray data(qsizetype(st.size), '\0');
    zip_fread(f, data.data(), st.size);
    zip_fclose(f);
    return data;
}

inline QString paragraphText(QXmlStreamReader& xml) {
    // At a text:p start: collects until its end.
    QString out;
    // depth starts at 1 for the text:p that is already open. Each nested start raises it and each
    // end lowers it, so the loop stops just after the matching end of the paragraph.
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement()) {
            ++depth;
            const QString n = xml.qualifiedName().toString();
            // A text:s with a missing or zero text:c still gives one blank, and text:c="3" gives
            // three.
            if (n == u"text:s")
                out += QString(qMax(1, xml.attributes().value(QStringLiteral("text:c")).toInt()), u' ');
            else if (n == u"text:tab")
                out += u'\t';
            else if (n == u"text:line-break")
                out += u'\n';
        } else if (xml.isEndElement()) {
            --depth;
        } else if (xml.isCharacters()) {
            // Characters are appended at any depth, so text inside nested elements such as spans
            // is kept as well.
            out += xml.text();
        }
    }
    return out;
}

inline Document read(const QString& path) {
    int error = 0;
    // The path is passed in the local 8-bit encoding. On failure only the path is reported, not
    // libzip's error code.
    zip_t* z = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    if (!z)
        throw std::runtime_error("not a zip file: " + path.toStdString());
    Document doc;
    // Names are kept in the archive's own entry order, which lets a test check which part comes
    // first.
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i)
        doc.parts << QString::fromUtf8(zip_get_name(z, zip_uint64_t(i), 0));
    doc.mimetype = QString::fromUtf8(readPart(z, "mimetype"));
    const QByteArray content = readPart(z, "content.xml");
    // The archive can be closed here because content.xml has already been copied into a
    // QByteArray.
    zip_close(z);

    QXmlStreamReader xml(content);
    Sheet* sheet = nullptr;
    Style* style = nullptr;
    // Parse state shared across loop passes: row restarts at 0 for each table, column restarts at
    // 0 for each row, and rowRepeat holds the current row's repeat count until its end element.
    int row = 0, column = 0, rowRepeat = 1;
    bool rowHasCells = false;
    std::vector<std::pair<int, Cell>> rowCells; // cells of the current row, by first column
    while (!xml.atEnd()) {
        xml.readNext();
        // The name and attributes are taken for every token. For tokens that are not elements they
        // are empty, so no branch below matches.
        const QString n = xml.qualifiedName().toString();
        const QXmlStreamAttributes a = xml.attributes();
        auto attr = [&](const char* name) { return a.value(QLatin1String(name)).toString(); };
        if (xml.isStartElement()) {
            if (n == u"style:style") {
                // The *-properties children that follow, up to </style:style>, attach to this
                // entry. A second style with the same name overwrites family, parent and
                // dataStyle, and merges its properties into the first.
                style = &doc.styles[attr("style:name")];
                style->family = attr("style:family");
                style->parent = attr("style:parent-style-name");
                style->dataStyle = attr("style:data-style-name");
            } else if (style && n.endsWith(QStringLiteral("-properties"))) {
                for (const QXmlStreamAttribute& p : a)
                    style->properties[p.qualifiedName().toString()] = p.value().toString();
            } else if (n.startsWith(QStringLiteral("number:")) &&
                       a.hasAttribute(QStringLiteral("style:name"))) {
                // Records the element's own name, such as number:date-style, under the data
                // style's name.
                doc.dataStyles[attr("style:name")] = n;
            } else if (n == u"table:table") {
                doc.sheets.emplace_back();
                // The pointer is set right after emplace_back and set again for each new table. It
                // is cleared at the table's end, so a later reallocation of sheets never leaves it
                // in use.
                sheet = &doc.sheets.back();
                sheet->name = attr("table:name");
                row = 0;
            } else if (n == u"table:table-column" && sheet) {
                // A missing or zero repeat counts as one column.
                const int repeat = qMax(1, attr("table:number-columns-repeated").toInt());
                for (int k = 0; k < repeat && sheet->columnDefaults.size() < 1024; ++k)
                    sheet->columnDefaults.push_back(attr("table:default-cell-style-name"));
            } else if (n == u"table:table-row" && sheet) {
                rowRepeat = qMax(1, attr("table:number-rows-repeated").toInt());
                column = 0;
                rowCells.clear();
                rowHasCells = false;
                // At most 2048 rows of a repeat get the row style, the same cap as for copied
                // cells. For example, a styled row repeated a million times at row 5 marks only
                // rows 5 to 2052.
                if (!attr("table:style-name").isEmpty())
                    for (int k = 0; k < qMin(rowRepeat, 2048); ++k)
                        sheet->rowStyles[row + k] = attr("table:style-name");
            } else if ((n == u"table:table-cell" || n == u"table:covered-table-cell") && sheet) {
                Cell c;
                c.covered = n == u"table:covered-table-cell";
                c.style = attr("table:style-name");
                c.valueType = attr("office:value-type");
                c.value = attr("office:value");
                c.dateValue = attr("office:date-value");
                c.formula = attr("table:formula");
                c.columnsSpanned = qMax(1, attr("table:number-columns-spanned").toInt());
                c.rowsSpanned = qMax(1, attr("table:number-rows-spanned").toInt());
                const int repeat = qMax(1, attr("table:number-columns-repeated").toInt());
                QStringList paragraphs;
                // Consumes the cell's content up to its own end element, so the outer loop never
                // sees the text:p elements inside the cell.
                while (!(xml.isEndElement() && xml.qualifiedName() == n) && !xml.atEnd()) {
                    xml.readNext();
                    if (xml.isStartElement() && xml.qualifiedName() == u"text:p")
                        paragraphs << paragraphText(xml);
                }
                c.text = paragraphs.join(u'\n');
                // Only these fields make a cell count: value and dateValue are not checked on
                // their own. A plain empty cell, or an empty repeated run, only moves column
                // forward.
                const bool holds = !c.style.isEmpty() || !c.valueType.isEmpty() || !c.formula.isEmpty() ||
                                   !c.text.isEmpty() || c.covered || c.columnsSpanned > 1 ||
                                   c.rowsSpanned > 1;
                if (holds) {
                    rowHasCells = true;
                    // A repeated cell is stored at most 1024 times.
                    for (int k = 0; k < qMin(repeat, 1024); ++k)
                        rowCells.emplace_back(column + k, c);
                }
                // column advances by the full repeat whatever was stored. For example, an empty
                // cell repeated 5 times from column 0 puts the next cell at column 5.
                column += repeat;
            }
        } else if (xml.isEndElement()) {
            if (n == u"style:style")
                style = nullptr;
            else if (n == u"table:table-row" && sheet) {
                // A row with no stored cells copies nothing, and otherwise up to 2048 copies are
                // made. For example, a row repeated 3 times at row 10 with a cell in column 1
                // gives (1,10), (1,11) and (1,12).
                const int copies = rowHasCells ? qMin(rowRepeat, 2048) : 0;
                for (int k = 0; k < copies; ++k)
                    for (const auto& [col, cell] : rowCells)
                        sheet->cells[{col, row + k}] = cell;
                // row advances by the full repeat, even when fewer copies were stored.
                row += rowRepeat;
                sheet->rowCount = row;
            } else if (n == u"table:table") {
                sheet = nullptr;
            }
        }
        // Checked outside the if/else chain above, so a table:named-range is recorded wherever it
        // appears.
        if (xml.isStartElement() && n == u"table:named-range")
            doc.names[attr("table:name")] = attr("table:cell-range-address");
    }
    // A parse error ends the loop through atEnd. Throwing here discards the partly filled
    // document.
    if (xml.hasError())
        throw std::runtime_error("content.xml is not well-formed: " + xml.errorString().toStdString());
    return doc;
}

} // namespace odsread
