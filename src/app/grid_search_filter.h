#pragma once

#include <QObject>
#include <QString>

class BrowseQuery;
class QAbstractItemView;

// Typing Cyrillic letters into a grid searches it: the letters gather in the session's
// SearchText and the grid moves to the first row whose column starts with them; Space and
// Backspace start the search again. A text that matches nothing leaves the grid where it was.
class GridSearchFilter : public QObject {
public:
    static void install(QAbstractItemView* grid, BrowseQuery* query, const QString& column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GridSearchFilter(QAbstractItemView* grid, BrowseQuery* query, const QString& column);
    BrowseQuery* m_query;
    QString m_column;
};
