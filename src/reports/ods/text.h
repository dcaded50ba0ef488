#pragma once

#include <QString>

#include <pugixml.hpp>

// The text of a spreadsheet cell as OpenDocument keeps it: one paragraph (text:p) per line, runs
// of blanks as text:s (a reader collapses plain blanks into one), tabs as text:tab.
namespace ods::text {

// Replaces the cell's paragraphs with `value`; "\n" starts a new paragraph, "\r" is dropped.
void setParagraphs(pugi::xml_node cell, const QString& value);

// The cell's paragraphs as one text, lines joined by "\n"; spans and links give their text.
QString paragraphs(pugi::xml_node cell);

// Removes the paragraphs (text:p, text:h, lists) and keeps everything else (notes, drawings).
void removeParagraphs(pugi::xml_node cell);

} // namespace ods::text
