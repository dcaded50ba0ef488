/*
 * Presents an fb::Table as a flat, editable Qt table. setTable and clear reset the whole model,
 * and setTitles only renames headers. flags makes a cell editable only while a post function is
 * set and its column is not listed as read-only. setData sends the trimmed text through that
 * function and changes the stored cell only when it reports success.
 */
#include "admin/reference/reference_model.h"

void ReferenceModel::setTable(fb::Table table, QStringList readOnly, Post post) {
    beginResetModel();
    m_table = std::move(table);
    m_readOnly = std::move(readOnly);
    m_post = std::move(post);
    endResetModel();
}

void ReferenceModel::clear() {
    beginResetModel();
    m_table = {};
    // The post function is emptied, so no cell is editable until the next setTable.
    m_post = {};
    endResetModel();
}

int ReferenceModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.rows.size());
}

int ReferenceModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_table.columns.size());
}

QVariant ReferenceModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    // Every value is shown and edited as its text form.
    return m_table.rows[index.row()][index.column()].toString();
}

void ReferenceModel::setTitles(QHash<QString, QString> titles) {
    m_titles.clear();
    for (auto it = titles.cbegin(); it != titles.cend(); ++it)
        m_titles.insert(it.key().toUpper(), it.value());
    if (!m_table.columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_table.columns.size()) - 1);
}

QVariant ReferenceModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && section >= 0 && section < m_table.columns.size()) {
        const QString& name = m_table.columns[section];
        if (role == Qt::UserRole)
            return name;
        if (role == Qt::DisplayRole)
            return m_titles.value(name.toUpper(), name);
        return {};
    }
    // The vertical header shows 1-based row numbers. Horizontal sections outside the columns show
    // nothing.
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return {};
    return section + 1;
}

Qt::ItemFlags ReferenceModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (index.isValid() && m_post && !m_readOnly.contains(m_table.columns[index.column()], Qt::CaseInsensitive))
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool ReferenceModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid() || role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const QString text = value.toString().trimmed();
    fb::Value& cell = m_table.rows[index.row()][index.column()];
    // Text equal to the cell after trimming counts as success without posting. For example, " 12 "
    // typed over "12" is not posted.
    if (text == cell.toString())
        return true;
    // The post receives the table as it was read, before this change.
    if (!m_post(m_table, index.row(), m_table.columns[index.column()], text))
        return false;
    // An empty text is stored as a null value rather than an empty string.
    cell = text.isEmpty() ? fb::Value() : fb::Value(text);
    emit dataChanged(index, index);
    return true;
}
