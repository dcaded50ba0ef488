/*
 * Holds one fetched fb::Table and presents it to Qt views as a flat table. setColumns and setTable
 * each reset the model and rebuild m_sourceColumn, which maps each shown column to a column of the
 * table, so the two may be called in either order. data() reads through that map. value() and
 * findRow() look fields up by name directly in the table, whatever columns are shown.
 */
#include "app/grid_model.h"

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent) {}

void GridModel::setColumns(const QList<GridColumn>& columns) {
    beginResetModel();
    m_columns = columns;
    mapColumns();
    endResetModel();
}

void GridModel::setTable(fb::Table table) {
    beginResetModel();
    m_table = std::move(table);
    mapColumns();
    endResetModel();
}

void GridModel::clear() { setTable({}); }

// With no columns chosen, every table column is shown in table order. Otherwise each GridColumn's
// field is resolved by name, and a field the table lacks maps to -1, which data() turns into an
// empty cell.
void GridModel::mapColumns() {
    m_sourceColumn.clear();
    if (m_columns.isEmpty()) {
        for (int i = 0; i < m_table.columns.size(); ++i)
            m_sourceColumn << i;
        return;
    }
    for (const GridColumn& c : m_columns)
        m_sourceColumn << m_table.column(c.field);
}

fb::Value GridModel::value(int row, const QString& field) const {
    const int column = m_table.column(field);
    if (row < 0 || row >= int(m_table.rows.size()) || column < 0)
        return {};
    return m_table.rows[size_t(row)][size_t(column)];
}

int GridModel::findRow(const QString& field, const fb::Value& value) const {
    const int column = m_table.column(field);
    if (column < 0)
        return -1;
    // Values are compared as text, so an integer 5 and a string "5" match. The first match in row
    // order wins.
    const QString wanted = value.toString();
    for (size_t i = 0; i < m_table.rows.size(); ++i)
        if (m_table.rows[i][size_t(column)].toString() == wanted)
            return int(i);
    return -1;
}

int GridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_table.rows.size()); }

int GridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_sourceColumn.size()); }

QVariant GridModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const int source = m_sourceColumn.value(index.column(), -1);
    if (source < 0)
        return {};
    const fb::Value& v = m_table.rows[size_t(index.row())][size_t(source)];
    if (role == Qt::DisplayRole)
        return v.isDouble() ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    if (role == Qt::TextAlignmentRole && (v.isInt() || v.isDouble()))
        return int(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    // With chosen columns, a section past their end gets an empty title from value(). Without
    // them, the table's own field names are the titles.
    if (!m_columns.isEmpty())
        return m_columns.value(section).title;
    return m_table.columns.value(section);
}
