/*
 * Runs the administrator's SQL text as one unit of work after freeing the scratch statements, logs
 * the outcome under the user's name, and builds the question asked beforehand.
 */
#include "admin/admin_page/admin_sql.h"

#include "core/logs.h"
#include "data/TDM.h"

bool runAdministratorStatement(TDM& dm, const QString& statement, const QString& user) {
    dm.releaseScratchStatements();
    const bool committed = dm.runUnit([&](UnitOfWork& unit) { unit.exec(statement); });
    WriteBaseLog(0, user,
                 (committed ? QStringLiteral("SQL выполнен: ") : QStringLiteral("SQL откат: ")) + statement.simplified());
    return committed;
}

QString statementConfirmation(const QString& statement) {
    return QStringLiteral("Выполнить запрос к базе данных?\r\n") + statement;
}
