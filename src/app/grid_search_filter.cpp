/*
 * Turns keys typed into a grid into an incremental search over one column of the query's fetched
 * table. The search text is kept in the session, not in the filter. searchTextAfterKey decides how
 * each key changes it, and findPrefixRow chooses the row, starting from the query's current row.
 * The query is then moved to that row.
 */
#include "app/grid_search_filter.h"

#include "app/browse_query.h"
#include "core/session.h"
#include "data/helpers/grid_search.h"

#include <QAbstractItemView>
#include <QKeyEvent>

GridSearchFilter::GridSearchFilter(QAbstractItemView* grid, BrowseQuery* query, const QString& column)
    : QObject(grid), m_query(query), m_column(column) {}

void GridSearchFilter::install(QAbstractItemView* grid, BrowseQuery* query, const QString& column) {
    grid->installEventFilter(new GridSearchFilter(grid, query, column));
}

bool GridSearchFilter::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QString typed = key->text();
    QChar ch;
    if (key->key() == Qt::Key_Backspace)
        ch = u'\b';
    else if (typed.size() == 1)
        ch = typed.at(0);
    else
        return false;
    Session& s = session();
    const QString before = s.SearchText;
    s.SearchText = searchTextAfterKey(s.SearchText, ch);
    // A key that leaves the text unchanged, and is neither Space nor Backspace, passes on to the
    // grid's own handling.
    if (s.SearchText == before && ch != u' ' && ch != u'\b')
        return false; // not a search key: the grid handles it
    // Space and Backspace are swallowed after resetting the text, and the current row stays where
    // it is.
    if (ch == u' ' || ch == u'\b')
        return true; // the search starts again
    const int row = findPrefixRow(m_query->model()->table(), m_column, s.SearchText, m_query->currentRow());
    m_query->setCurrentRow(row);
    return true;
}
