/*
 * Wraps one SQL query's result in a grid model and a shared selection model. open() fetches the
 * whole result through the data module's Temp3 query, then moves to the first row, and each change
 * of current row is re-emitted as currentChanged.
 */
#include "app/browse_query.h"

#include "data/TDM.h"

BrowseQuery::BrowseQuery(const QString& name, QObject* parent) : QObject(parent), m_selection(&m_model) {
    setObjectName(name);
    connect(&m_selection, &QItemSelectionModel::currentRowChanged, this, [this] { emit currentChanged(); });
}

void BrowseQuery::open(TDM& dm, const fb::Params& params) {
    fb::Table table = dm.Temp3.fetchAll(m_sql, params);
    m_model.setTable(std::move(table));
    m_open = true;
    if (m_model.rowCount() > 0)
        setCurrentRow(0);
    else
        emit currentChanged();
}

void BrowseQuery::close() {
    m_model.clear();
    m_open = false;
}

void BrowseQuery::reopenKeepingRow(TDM& dm, const QString& keyField) {
    const fb::Value key = field(keyField);
    close();
    open(dm);
    if (!key.isNull())
        locate(keyField, key);
}

int BrowseQuery::currentRow() const {
    const QModelIndex current = m_selection.currentIndex();
    // Rows but no current index count as row 0, so field() reads the first row; an empty model
    // gives -1.
    return current.isValid() ? current.row() : (m_model.rowCount() > 0 ? 0 : -1);
}

void BrowseQuery::setCurrentRow(int row) {
    if (row < 0 || row >= m_model.rowCount())
        return;
    const QModelIndex index = m_model.index(row, 0);
    m_selection.setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

bool BrowseQuery::locate(const QString& field, const fb::Value& value) {
    const int row = m_model.findRow(field, value);
    if (row < 0)
        return false;
    setCurrentRow(row);
    return true;
}
