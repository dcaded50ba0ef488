/*
 * Keeps one query per SQL text, made on its first request and bound to the attachment and
 * transaction that bindTo set; bindTo first drops every kept query.
 */
#include "data/kept_statements.h"

#include "data/fb/db_error.h"

void KeptStatements::bindTo(fb::Attachment& attachment, fb::Transaction& transaction) {
    clear();
    m_attachment = &attachment;
    m_transaction = &transaction;
}

fb::Query& KeptStatements::operator()(const QString& sql) {
    if (!m_attachment)
        throw fb::DbError(QStringLiteral("database is not open"), sql);
    // A new text inserts an empty pointer here, which the check below fills once.
    std::shared_ptr<fb::Query>& query = m_queries[sql];
    if (!query) {
        query = std::make_shared<fb::Query>();
        query->bindTo(*m_attachment, *m_transaction);
    }
    return *query;
}

void KeptStatements::clear() {
    m_queries.clear();
}

void KeptStatements::closeCursors() {
    for (const std::shared_ptr<fb::Query>& query : std::as_const(m_queries))
        query->close();
}
