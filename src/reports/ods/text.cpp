/*
 * Converts a cell's text between a QString and OpenDocument paragraphs. setParagraphs clears the
 * cell with removeParagraphs, then writes one text:p per line, encoding blanks and tabs as
 * elements so a reader does not collapse them. paragraphs reverses this: it gathers each
 * paragraph's text, recursing into nested elements such as spans and links, and joins the
 * paragraphs with "\n".
 */
#include "reports/ods/text.h"

#include <QStringList>

#include <algorithm>
#include <cstring>
#include <string>

namespace ods::text {

namespace {

// The most characters a cell's text holds. A run of blanks is stored as a count (text:s), and a
// damaged template's count of two thousand million would otherwise become that many blanks.
constexpr size_t kMaxCellText = 32767;

// A list counts as one paragraph. Its items' texts are concatenated without a line break between
// them.
bool isParagraph(const pugi::xml_node& n) {
    const char* name = n.name();
    return std::strcmp(name, "text:p") == 0 || std::strcmp(name, "text:h") == 0 ||
           std::strcmp(name, "text:list") == 0;
}

void appendText(pugi::xml_node p, std::string& run) {
    // Skipping an empty run keeps empty text nodes out of the paragraph.
    if (run.empty())
        return;
    p.append_child(pugi::node_pcdata).set_value(run.c_str());
    run.clear();
}

void appendParagraph(pugi::xml_node cell, const QString& line) {
    pugi::xml_node p = cell.append_child("text:p");
    std::string run;
    int i = 0;
    const int n = int(line.size());
    // For example, "a  b" becomes the text "a ", an empty text:s and "b". "  x" becomes text:s
    // with text:c="2" followed by "x". An empty line leaves an empty text:p.
    while (i < n) {
        const QChar c = line.at(i);
        if (c == u' ') {
            int blanks = 0;
            while (i + blanks < n && line.at(i + blanks) == u' ')
                ++blanks;
            // A single blank between words stays a blank; leading, trailing and repeated blanks
            // would be collapsed by a reader, so they are counted out.
            const bool inside = i > 0 && i + blanks < n;
            int counted = blanks;
            if (inside) {
                run += ' ';
                --counted;
            }
            if (counted > 0) {
                appendText(p, run);
                pugi::xml_node s = p.append_child("text:s");
                if (counted > 1)
                    s.append_attribute("text:c") = counted;
            }
            i += blanks;
        } else if (c == u'\t') {
            appendText(p, run);
            p.append_child("text:tab");
            ++i;
        } else {
            int j = i;
            while (j < n && line.at(j) != u' ' && line.at(j) != u'\t')
                ++j;
            // toStdString gives UTF-8, which is the form pugixml stores.
            run += line.mid(i, j - i).toStdString();
            i = j;
        }
    }
    appendText(p, run);
}

void collect(const pugi::xml_node& node, std::string& out) {
    for (const pugi::xml_node& child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            out += child.value();
            continue;
        }
        if (child.type() != pugi::node_element)
            continue;
        const char* name = child.name();
        if (std::strcmp(name, "text:s") == 0) {
            // text:c is at least 1 and is cut to the room left under kMaxCellText. With 32760
            // characters already gathered, text:c="100" adds only 7 blanks.
            const size_t blanks = size_t(std::max(1, child.attribute("text:c").as_int(1)));
            out.append(std::min(blanks, kMaxCellText - std::min(out.size(), kMaxCellText)), ' ');
        }
        else if (std::strcmp(name, "text:tab") == 0)
            out += '\t';
        else if (std::strcmp(name, "text:line-break") == 0)
            out += '\n';
        else if (std::strcmp(name, "office:annotation") != 0 && std::strcmp(name, "text:note") != 0)
            collect(child, out);
    }
}

} // namespace

void removeParagraphs(pugi::xml_node cell) {
    for (pugi::xml_node child = cell.first_child(); child;) {
        // The next sibling is taken before the removal, because a removed node no longer leads
        // anywhere.
        pugi::xml_node next = child.next_sibling();
        // Stray text directly inside the cell is removed as well.
        if (child.type() != pugi::node_element || isParagraph(child))
            cell.remove_child(child);
        child = next;
    }
}

void setParagraphs(pugi::xml_node cell, const QString& value) {
    removeParagraphs(cell);
    QString clean = value;
    // Dropping "\r" makes "\r\n" end a line just as "\n" does.
    clean.remove(u'\r');
    // split always returns at least one part, so an empty value still writes one empty paragraph.
    const QStringList lines = clean.split(u'\n');
    // A note (office:annotation) stays first, where a cell keeps it.
    for (const QString& line : lines)
        appendParagraph(cell, line);
}

QString paragraphs(pugi::xml_node cell) {
    std::string out;
    bool first = true;
    for (const pugi::xml_node& child : cell.children()) {
        // Annotations and other non-paragraph children are skipped.
        if (child.type() != pugi::node_element || !isParagraph(child))
            continue;
        if (!first)
            out += '\n';
        first = false;
        collect(child, out);
    }
    return QString::fromStdString(out);
}

} // namespace ods::text
