#pragma once

#include <QString>

#include <optional>

// Formulas and cell addresses. Callers write formulas as the spreadsheet's input line shows them
// ("=SUM(J7:J20)", "=G7/H7", "=Лист2.B3*2"); OpenDocument stores them with bracketed references
// ("of:=SUM([.J7:.J20])"). Function arguments are separated by ";" (a "," is taken as ";").
namespace ods::formula {

// "=SUM(J7:J20)" → "of:=SUM([.J7:.J20])". A text that already starts with "of:" is kept.
QString toOdf(const QString& a1);
// The reverse: "of:=SUM([.J7:.J20])" → "=SUM(J7:J20)".
QString toA1(const QString& odf);
// The formula as it reads when its cell is copied `dc` columns and `dr` rows further: relative
// references move, absolute ($) parts stay; a reference moved off the sheet becomes #REF!.
QString shifted(const QString& odf, int dc, int dr);

struct CellAddress {
    QString sheet;  // empty when the address names no sheet
    int column = 0; // 0-based
    int row = 0;    // 0-based
};
// A cell address as named ranges keep it: "$Лист1.$B$2", "$'Лист 1'.B2", ".B2", or a range
// ("$Лист1.$B$2:.$D$4", whose top-left cell is taken); brackets are allowed. Nothing when the
// text is not an address.
std::optional<CellAddress> parseAddress(const QString& text);

// "A" → 0, "Z" → 25, "AA" → 26; -1 for anything but one to three Latin letters.
int columnIndex(QStringView letters);

} // namespace ods::formula
