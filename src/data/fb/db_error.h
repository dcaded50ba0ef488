#pragma once

#include <QString>
#include <stdexcept>
#include <vector>

namespace fb {

// A failed database call. Carries Firebird's own message text (all lines of the status
// vector) and, where known, the SQL text of the statement that failed.
class DbError : public std::runtime_error {
public:
    // `codes`: the error codes of Firebird's status vector, the main one first.
    explicit DbError(const QString& message, const QString& sql = {}, std::vector<int> codes = {});

    QString message() const { return m_message; }
    QString sql() const { return m_sql; }
    int gdsCode() const { return m_codes.empty() ? 0 : m_codes.front(); }
    bool hasCode(int code) const;

    // The same error with the statement text attached (the layer adds it where the text is known).
    DbError withSql(const QString& sql) const { return DbError(m_message, sql, m_codes); }

    // Why a text the user gave cannot be stored, in the user's words: longer than its column, or
    // holding characters the database's character set lacks. Empty for any other error.
    QString unstorableText() const;

    // The connection to the database is gone (the server stopped or unreachable, the database
    // shut down): no statement can succeed until the program connects again.
    bool connectionLost() const;

private:
    QString m_message;
    QString m_sql;
    std::vector<int> m_codes;
};

} // namespace fb
