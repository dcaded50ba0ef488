#pragma once

#include "data/fb/query.h"

#include <QHash>
#include <QString>

#include <memory>

namespace fb {
class Attachment;
class Transaction;
} // namespace fb

// Prepared statements kept from one use to the next, one per SQL text, on one database and
// transaction. Preparing a statement costs several times what running a short one does, and a
// frequent operation (opening and posting a salary card) runs the same dozen texts every time.
//
// Only statements over the permanent tables belong here, with the varying values as `?`
// parameters: a prepared statement may hold its tables in use against another connection's DDL,
// so an object that is dropped while the program runs (a per-period table or view) must never be
// named in one. The data module drops every kept statement before DDL of its own, so that nothing
// runs on with a definition that has changed.
class KeptStatements {
public:
    void bindTo(fb::Attachment& attachment, fb::Transaction& transaction);
    // The statement for `sql`, prepared at its first run and kept.
    fb::Query& operator()(const QString& sql);
    // Frees every kept statement (before DDL, and before the database closes).
    void clear();
    // Closes the cursors a failed statement may have left open.
    void closeCursors();

private:
    fb::Attachment* m_attachment = nullptr;
    fb::Transaction* m_transaction = nullptr;
    QHash<QString, std::shared_ptr<fb::Query>> m_queries;
};
