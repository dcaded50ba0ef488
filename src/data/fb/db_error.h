#pragma once

#include <QString>
#include <stdexcept>

namespace fb {

// A failed database call. Carries Firebird's own message text (all lines of the status
// vector) and, where known, the SQL text of the statement that failed.
class DbError : public std::runtime_error {
public:
    DbError(const QString& message, const QString& sql = {}, int gdsCode = 0);

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    int gdsCode() const { return m_gdsCode; }

    // The same error with the statement text attached (the layer adds it where the text is known).
    DbError withSql(const QString& sql) const { return DbError(m_message, sql, m_gdsCode); }

    // The connection to the database is gone (the server stopped or unreachable, the database
    // shut down): no statement can succeed until the program connects again.
    bool connectionLost() const;

private:
    QString m_message;
    QString m_sql;
    int m_gdsCode;
};

} // namespace fb
