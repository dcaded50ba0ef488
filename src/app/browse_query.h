#pragma once

#include "app/grid_model.h"
#include "data/fb/query.h"

#include <QItemSelectionModel>
#include <QObject>

class TDM;

// A query behind one or more grids, with a current row they share (what the program calls a
// data set): every grid showing it uses the same model and selection, so moving in one moves
// all, and `currentChanged` runs the display handlers.
class BrowseQuery : public QObject {
    Q_OBJECT
public:
    explicit BrowseQuery(const QString& name, QObject* parent = nullptr);

    QString name() const { return objectName(); }
    void setSql(const QString& sql) { m_sql = sql; }
    QString sql() const { return m_sql; }

    // Runs the SQL in the browse transaction of the main database. Throws fb::DbError.
    void open(TDM& dm, const fb::Params& params = {});
    void close();
    bool isOpen() const { return m_open; }
    // Reopens and goes back to the row with the same key, if it is still there (first row otherwise).
    void reopenKeepingRow(TDM& dm, const QString& keyField = QStringLiteral("IDN"));

    GridModel* model() { return &m_model; }
    QItemSelectionModel* selection() { return &m_selection; }

    int rowCount() const { return m_model.rowCount(); }
    int currentRow() const;
    void setCurrentRow(int row);
    bool locate(const QString& field, const fb::Value& value); // stays when there is no such row
    fb::Value field(const QString& name) const { return m_model.value(currentRow(), name); }

signals:
    void currentChanged();

private:
    QString m_sql;
    GridModel m_model;
    QItemSelectionModel m_selection;
    bool m_open = false;
};
