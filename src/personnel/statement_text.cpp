/*
 * Builds a readable copy of a parameterised statement by putting each parameter, written as SQL
 * text, in place of its `?`, in order.
 */
#include "personnel/statement_text.h"

#include "data/helpers/sql_literals.h"

namespace {

QString literal(const fb::Value& v) {
    if (v.isNull())
        return QStringLiteral("NULL");
    if (v.isInt() || v.isDouble())
        return v.toString();
    if (v.isDateTime())
        return v.toDate().isValid() ? SqlDate(v.toDate()) : QStringLiteral("NULL");
    return u'"' + v.toString() + u'"';
}

} // namespace

QString statementText(const QString& sql, const fb::Params& params) {
    QString result;
    result.reserve(sql.size() + 16 * qsizetype(params.size()));
    size_t next = 0;
    for (const QChar c : sql) {
        // Each `?` takes the next parameter. Once the parameters run out, any further `?` stays as
        // it is; for example, "IDN=? and GOD=?" with {5} gives "IDN=5 and GOD=?".
        if (c == u'?' && next < params.size())
            result += literal(params[next++]);
        else
            result += c;
    }
    return result;
}
