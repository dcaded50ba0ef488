#include "data/sql_names.h"

#include "data/fb/db_error.h"

#include <QRegularExpression>

QString checkedName(const QString& name) {
    // Anchored as a whole: "$" alone would also let a name end in a line break.
    static const QRegularExpression identifier(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z][A-Za-z0-9_$]{0,62}")));
    if (!identifier.match(name).hasMatch())
        throw fb::DbError(QStringLiteral("not a valid object name: %1").arg(name));
    return name;
}
