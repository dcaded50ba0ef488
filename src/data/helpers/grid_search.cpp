/*
 * Handles keys and row lookups for grid searches over a fetched Table. Each lookup falls back to
 * the caller's current row.
 */
#include "data/helpers/grid_search.h"

QString searchTextAfterKey(const QString& text, QChar key) {
    if (key == u' ' || key == u'\b')
        return {};
    // А (0xC0 in CP1251) … я (0xFF); Ё and ё lie below and are not search letters.
    if (key.unicode() >= 0x0410 && key.unicode() <= 0x044F)
        return text + key;
    return text;
}

int findPrefixRow(const fb::Table& table, const QString& column, const QString& text, int current) {
    // An empty grid keeps the current row, since row 0 does not exist.
    if (text.trimmed().isEmpty())
        return table.rows.empty() ? current : 0;
    const int c = table.column(column);
    // An unknown column gives -1 from Table::column and leaves the position unchanged.
    if (c < 0)
        return current;
    const QString wanted = text.toUpper();
    for (size_t row = 0; row < table.rows.size(); ++row) {
        if (table.rows[row][c].toString().startsWith(wanted, Qt::CaseInsensitive))
            return int(row);
    }
    return current;
}

int findKeyRow(const fb::Table& table, const QString& column, qint64 key, int current) {
    const int c = table.column(column);
    if (c < 0)
        return current;
    for (size_t row = 0; row < table.rows.size(); ++row) {
        const fb::Value& value = table.rows[row][c];
        // NULL is skipped because it converts to 0 and would otherwise match key 0.
        if (!value.isNull() && value.toInt() == key)
            return int(row);
    }
    return current;
}
