#pragma once

#include "data/fb/query.h"

#include <QAbstractTableModel>
#include <QHash>

#include <functional>

// An editable grid over a fetched table: every column under its title (its own name when it has
// none; the name is the header's Qt::UserRole either way). A changed cell is
// posted at once through `post` (row, column name, typed text); the cell takes the new value only
// when the post committed, so a refused change leaves the grid showing what the database holds.
class ReferenceModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using Post = std::function<bool(const fb::Table& read, int row, const QString& column, const QString& text)>;
    explicit ReferenceModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    void setTable(fb::Table table, QStringList readOnly, Post post);
    void clear();
    // Column titles by column name (names compare case-insensitively).
    void setTitles(QHash<QString, QString> titles);
    const fb::Table& table() const { return m_table; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

private:
    fb::Table m_table;
    QStringList m_readOnly;
    Post m_post;
    QHash<QString, QString> m_titles; // by upper-case column name
};
