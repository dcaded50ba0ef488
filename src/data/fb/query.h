#pragma once

#include "data/fb/value.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace fb {

class Attachment;
class Transaction;

using Row = std::vector<Value>;

// A fully fetched result: column names and rows (what a grid or a report reads).
struct Table {
    QStringList columns;
    std::vector<Row> rows;

    int column(const QString& name) const; // -1 when absent; names compare case-insensitively
};

// One statement on one database and transaction, used as the program's data-aware queries are:
// set the text, open (or execute), read row by row by column name or index, close.
// Every statement is prepared in SQL dialect 1, so double-quoted texts are string literals.
// Values from users or files are bound to `?` parameters, never written into the text.
class Query {
public:
    Query();
    ~Query();
    Query(Query&&) noexcept;
    Query& operator=(Query&&) noexcept;

    // Which database and transaction the statement runs on. The transaction is looked up at
    // each call, so it may be started and committed between uses.
    void bindTo(Attachment& attachment, Transaction& transaction);

    // Prepares (re-using the prepared statement when the text repeats), binds and opens a cursor;
    // a statement without a cursor is executed, and any output it returns becomes the one row.
    void open(const QString& sql, const Params& params = {});
    // Executes a statement that returns nothing (INSERT, UPDATE, DELETE, DDL).
    void execute(const QString& sql, const Params& params = {});

    bool next(); // moves to the next row; false at the end (and the cursor is closed)
    bool isOpen() const;
    bool atRow() const { return m_atRow; }

    int columnCount() const { return static_cast<int>(m_names.size()); }
    QString columnName(int index) const { return m_names.at(index); }
    bool hasField(const QString& name) const;
    const Value& value(int index) const;
    const Value& field(const QString& name) const; // throws DbError for an unknown column

    // Opens, reads every row and closes.
    Table fetchAll(const QString& sql, const Params& params = {});
    // First column of the first row, or NULL when there is no row.
    Value scalar(const QString& sql, const Params& params = {});

    quint64 affectedRows() const { return m_affected; }
    QString sql() const { return m_sql; } // the last text, for the error log
    void close();

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
    Attachment* m_attachment = nullptr;
    Transaction* m_transaction = nullptr;
    QString m_sql;
    QStringList m_names;
    QHash<QString, int> m_index;
    Row m_row;
    bool m_atRow = false;
    bool m_pendingRow = false;
    quint64 m_affected = 0;

    void prepare(const QString& sql);
    void run(const QString& sql, const Params& params, bool wantCursor);
    void readRow();
};

} // namespace fb
