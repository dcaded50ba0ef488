#pragma once

#include "data/fb/query.h"

#include <QAbstractTableModel>
#include <QList>

// A column of a grid: the field shown, its title and width in pixels (0 = as wide as needed).
struct GridColumn {
    QString field;
    QString title;
    int width = 0;
};

// The table model every grid shows: a fetched result, with the columns the window asks for
// (all fields under their own names when none are given).
class GridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit GridModel(QObject* parent = nullptr);

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    void setTable(fb::Table table);
    void clear();
    const fb::Table& table() const { return m_table; }

    fb::Value value(int row, const QString& field) const;
    // First row whose field equals the value (compared as text), -1 when none.
    int findRow(const QString& field, const fb::Value& value) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QList<GridColumn> m_columns;
    fb::Table m_table;
    QList<int> m_sourceColumn; // for each shown column, its index in m_table (-1 when absent)

    void mapColumns();
};
