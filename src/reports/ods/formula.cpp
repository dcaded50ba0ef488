/*
 * Converts formulas between the typed form with plain references and OpenDocument's bracketed
 * form, moves relative references when formulas are copied, and parses named-range addresses. Both
 * directions go through RefPart: the readers fill it from text at an index they advance only on
 * success, and odfText or a1Text write it back out. toOdf and mapOdfReferences copy string
 * literals whole with copyString, so quotes, commas and brackets inside them are never converted.
 * toA1 and shifted share mapOdfReferences, which hands each bracketed reference to a callback.
 */
#include "reports/ods/formula.h"

#include "core/text.h"

namespace ods::formula {

namespace {

// One end of a reference: an optional sheet, an optional column and row, each possibly absolute.
struct RefPart {
    bool hasSheet = false;
    bool sheetAbsolute = false;
    QString sheet;
    bool hasColumn = false;
    bool columnAbsolute = false;
    int column = 0;
    bool hasRow = false;
    bool rowAbsolute = false;
    int row = 0;
};

// The largest sheet LibreOffice opens.
constexpr int kMaxColumns = 16384;
// shifted turns references moved past these limits into #REF!.
constexpr int kMaxRows = 1048576;

bool isNameChar(QChar c) {
    return c.isLetterOrNumber() || c == u'_';
}
bool isAsciiLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Any character other than letters, digits and '_' makes the name quoted, with inner quotes
// doubled: Лист 1 becomes 'Лист 1', and a'b becomes 'a''b'.
QString quotedSheet(const QString& name) {
    for (QChar c : name)
        if (!isNameChar(c))
            return u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
    return name;
}

// A sheet name at `i` ('quoted' or a run of name characters); advances `i` past it.
bool readSheetName(const QString& s, int& i, QString& name) {
    const int n = int(s.size());
    if (i < n && s.at(i) == u'\'') {
        QString out;
        int j = i + 1;
        while (j < n) {
            if (s.at(j) == u'\'') {
                // Two quotes in a row stand for one quote in the name and do not end it.
                if (j + 1 < n && s.at(j + 1) == u'\'') {
                    out += u'\'';
                    j += 2;
                    continue;
                }
                name = out;
                i = j + 1;
                return true;
            }
            out += s.at(j++);
        }
        return false;
    }
    int j = i;
    while (j < n && isNameChar(s.at(j)))
        ++j;
    if (j == i)
        return false;
    name = s.mid(i, j - i);
    i = j;
    return true;
}

// "$B$2", "B2", "$B", "2" … at `i`; at least one of column and row.
bool readColumnRow(const QString& s, int& i, RefPart& part) {
    // Trace "$B$2": the first '$' marks the column absolute, B gives column 1, the second '$'
    // marks the row absolute, and 2 gives row 1.
    const int n = int(s.size());
    int j = i;
    bool absolute = j < n && s.at(j) == u'$';
    if (absolute)
        ++j;
    int k = j;
    // At most three letters are read, so in "ABCD1" only "ABC" is taken and no digits follow,
    // which leaves a column without a row.
    while (k < n && isAsciiLetter(s.at(k)) && k - j < 3)
        ++k;
    if (k > j) {
        part.hasColumn = true;
        part.column = columnIndex(QStringView(s).mid(j, k - j));
        part.columnAbsolute = absolute;
        j = k;
        absolute = j < n && s.at(j) == u'$';
        if (absolute)
            ++j;
    } else if (absolute && !(j < n && isDigit(s.at(j)))) {
        return false;
    }
    k = j;
    // At most seven digits, enough for row 1048576.
    while (k < n && isDigit(s.at(k)) && k - j < 7)
        ++k;
    if (k > j) {
        part.hasRow = true;
        // Rows are stored 0-based, so "0" gives -1; readA1Part and parseAddress reject that.
        part.row = QStringView(s).mid(j, k - j).toInt() - 1;
        part.rowAbsolute = absolute;
        j = k;
    }
    if (!part.hasColumn && !part.hasRow)
        return false;
    i = j;
    return true;
}

// An OpenDocument reference part: [$]sheet.[$]C[$]R or .[$]C[$]R.
bool readOdfPart(const QString& s, int& i, RefPart& part) {
    int j = i;
    const int n = int(s.size());
    // Without a leading '.', a sheet name must come first, itself optionally marked absolute by
    // '$'.
    if (j < n && s.at(j) != u'.') {
        part.sheetAbsolute = s.at(j) == u'$';
        if (part.sheetAbsolute)
            ++j;
        if (!readSheetName(s, j, part.sheet))
            return false;
        part.hasSheet = true;
    }
    if (j >= n || s.at(j) != u'.')
        return false;
    ++j;
    if (!readColumnRow(s, j, part))
        return false;
    i = j;
    return true;
}

// A reference part as typed: [[$]sheet.]$C$R with both column and row.
bool readA1Part(const QString& s, int& i, RefPart& part) {
    const int n = int(s.size());
    int j = i;
    RefPart p;
    {
        int k = j;
        bool absolute = k < n && s.at(k) == u'$';
        if (absolute)
            ++k;
        QString name;
        if (readSheetName(s, k, name) && k < n && s.at(k) == u'.') {
            p.hasSheet = true;
            p.sheetAbsolute = absolute;
            p.sheet = name;
            j = k + 1;
        }
    }
    // Typed references need both column and row, so "SUM" (letters only) fails here.
    if (!readColumnRow(s, j, p) || !p.hasColumn || !p.hasRow || p.row < 0)
        return false;
    // A reference followed by a name character, '(' or '.' is part of a longer name: "LOG10("
    // first reads as column LOG, row 10, and is then rejected at '('.
    if (j < n && (isNameChar(s.at(j)) || s.at(j) == u'(' || s.at(j) == u'.'))
        return false;
    part = p;
    i = j;
    return true;
}

QString columnRowText(const RefPart& p) {
    QString out;
    if (p.hasColumn)
        out += (p.columnAbsolute ? QStringLiteral("$") : QString()) + ColumnName(p.column + 1);
    if (p.hasRow)
        out += (p.rowAbsolute ? QStringLiteral("$") : QString()) + QString::number(p.row + 1);
    return out;
}

QString odfText(const RefPart& p) {
    QString out;
    if (p.hasSheet)
        out += (p.sheetAbsolute ? QStringLiteral("$") : QString()) + quotedSheet(p.sheet);
    return out + u'.' + columnRowText(p);
}

QString a1Text(const RefPart& p) {
    QString out;
    if (p.hasSheet)
        out += (p.sheetAbsolute ? QStringLiteral("$") : QString()) + quotedSheet(p.sheet) + u'.';
    return out + columnRowText(p);
}

// Copies a string literal starting at `i` ("..." with "" inside) and advances past it.
void copyString(const QString& s, int& i, QString& out) {
    const int n = int(s.size());
    out += s.at(i++);
    while (i < n) {
        const QChar c = s.at(i++);
        out += c;
        if (c == u'"') {
            if (i < n && s.at(i) == u'"') {
                out += s.at(i++);
                continue;
            }
            break;
        }
    }
}

// Calls `convert` on every bracketed reference of an OpenDocument formula; its result replaces
// the brackets and what they hold.
template <class Convert> QString mapOdfReferences(const QString& odf, Convert convert) {
    QString out;
    out.reserve(odf.size());
    const int n = int(odf.size());
    int i = 0;
    while (i < n) {
        const QChar c = odf.at(i);
        if (c == u'"') {
            copyString(odf, i, out);
            continue;
        }
        if (c != u'[') {
            out += c;
            ++i;
            continue;
        }
        const int close = odf.indexOf(u']', i);
        // A '[' with no ']' is copied as it stands, together with everything after it.
        if (close < 0) {
            out += odf.mid(i);
            break;
        }
        const QString inner = odf.mid(i + 1, close - i - 1);
        RefPart first, second;
        int j = 0;
        bool ok = readOdfPart(inner, j, first);
        bool range = false;
        if (ok && j < inner.size() && inner.at(j) == u':') {
            ++j;
            ok = readOdfPart(inner, j, second);
            range = true;
        }
        if (ok && j == inner.size())
            out += convert(first, range ? &second : nullptr);
        else
            out += odf.mid(i, close - i + 1);
        i = close + 1;
    }
    return out;
}

} // namespace

int columnIndex(QStringView letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return -1;
    int n = 0;
    for (QChar c : letters) {
        if (!isAsciiLetter(c))
            return -1;
        // Letters count from 1 in base 26, and the result is then made 0-based: for "AA", 1, then
        // 1·26+1 = 27, then 26.
        n = n * 26 + (c.toUpper().unicode() - u'A' + 1);
    }
    return n - 1;
}

QString toOdf(const QString& a1) {
    // Text already in OpenDocument form is returned as is, so calling this twice changes nothing.
    if (a1.startsWith(QStringLiteral("of:")))
        return a1;
    QString out = QStringLiteral("of:");
    const int n = int(a1.size());
    int i = 0;
    // The '=' is added only when it is missing: "SUM(A1:A2)" becomes "of:=SUM([.A1:.A2])".
    if (!a1.startsWith(u'='))
        out += u'=';
    while (i < n) {
        const QChar c = a1.at(i);
        if (c == u'"') {
            copyString(a1, i, out);
            continue;
        }
        // Commas outside string literals become ';', the OpenDocument argument separator.
        if (c == u',') {
            out += u';';
            ++i;
            continue;
        }
        // A character right after a name character or a '.' continues a token, so no reference
        // starts in the middle of one.
        const bool afterName = i > 0 && (isNameChar(a1.at(i - 1)) || a1.at(i - 1) == u'.');
        if (!afterName && (isNameChar(c) || c == u'$' || c == u'\'')) {
            RefPart first;
            int j = i;
            // Trace "=SUM(J7:J20)": "SUM" fails as a reference and is copied by the name branch
            // below, '(' is copied, J7 reads as a reference, and since ':' and J20 follow,
            // "[.J7:.J20]" is written.
            if (readA1Part(a1, j, first)) {
                RefPart second;
                int k = j + 1;
                // When ':' is not followed by a second reference, only the first is bracketed and
                // the ':' is then copied as an ordinary character.
                if (j < n && a1.at(j) == u':' && readA1Part(a1, k, second)) {
                    out += u'[' + odfText(first) + u':' + odfText(second) + u']';
                    i = k;
                } else {
                    out += u'[' + odfText(first) + u']';
                    i = j;
                }
                continue;
            }
            if (isNameChar(c)) {
                // A function or a name: copied whole, so that its tail is never read as a cell.
                int k = i;
                while (k < n && (isNameChar(a1.at(k)) || a1.at(k) == u'.'))
                    ++k;
                out += a1.mid(i, k - i);
                i = k;
                continue;
            }
        }
        out += c;
        ++i;
    }
    return out;
}

QString toA1(const QString& odf) {
    QString body = odf;
    // Only the first matching prefix is removed; text without one is converted as it is.
    for (const QString& prefix : {QStringLiteral("of:"), QStringLiteral("oooc:"), QStringLiteral("msoxl:")})
        if (body.startsWith(prefix)) {
            body = body.mid(prefix.size());
            break;
        }
    return mapOdfReferences(body, [](const RefPart& first, const RefPart* second) {
        return second ? a1Text(first) + u':' + a1Text(*second) : a1Text(first);
    });
}

QString shifted(const QString& odf, int dc, int dr) {
    if (dc == 0 && dr == 0)
        return odf;
    return mapOdfReferences(odf, [&](RefPart first, const RefPart* secondIn) {
        RefPart second = secondIn ? *secondIn : RefPart();
        bool off = false;
        auto move = [&](RefPart& p) {
            if (p.hasColumn && !p.columnAbsolute) {
                p.column += dc;
                // Trace with dc = -2: [.B2] gives column 1 - 2 = -1, below 0, so the reference
                // becomes #REF!; [.$B2] with dr = 3 keeps B and becomes [.$B5].
                off = off || p.column < 0 || p.column >= kMaxColumns;
            }
            if (p.hasRow && !p.rowAbsolute) {
                p.row += dr;
                off = off || p.row < 0 || p.row >= kMaxRows;
            }
        };
        move(first);
        if (secondIn)
            move(second);
        // If either end of a range leaves the sheet, the whole range, brackets included, becomes
        // #REF!.
        if (off)
            return QStringLiteral("#REF!");
        return u'[' + odfText(first) + (secondIn ? u':' + odfText(second) : QString()) + u']';
    });
}

std::optional<CellAddress> parseAddress(const QString& text) {
    QString s = text.trimmed();
    if (s.startsWith(u'[') && s.endsWith(u']'))
        s = s.mid(1, s.size() - 2);
    RefPart part;
    int i = 0;
    if (!readOdfPart(s, i, part) || !part.hasColumn || !part.hasRow || part.row < 0)
        return std::nullopt;
    // Only the first reference is read; for a range, what follows ':' is not parsed.
    if (i < s.size() && s.at(i) != u':')
        return std::nullopt;
    return CellAddress{part.sheet, part.column, part.row};
}

} // namespace ods::formula
