#include "personnel/failure_report.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "data/fb/db_error.h"

QString failureText(const QString& what, const std::exception& error) {
    // Only Firebird's own text is fit for the clerk; other errors are the program's and stay in the log.
    const auto* dbError = dynamic_cast<const fb::DbError*>(&error);
    if (!dbError || dbError->message().trimmed().isEmpty())
        return what;
    return what + QStringLiteral("\r\nОтвет базы данных: ") + dbError->message().trimmed();
}

void reportFailure(const QString& what, const std::exception& error) {
    try {
        if (const auto* dbError = dynamic_cast<const fb::DbError*>(&error);
            dbError && !dbError->sql().isEmpty())
            WriteErrorLog(dbError->sql());
        WriteErrorLog(QString::fromUtf8(error.what()));
    } catch (const std::exception&) {
        // An unwritable error log must not hide the failure itself.
    }
    Dialogs::current().message(failureText(what, error));
}
