#include "app/guarded_application.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"

namespace {

void logEscaped(const QString& line) {
    try {
        WriteErrorLog(QStringLiteral("необработанная ошибка: ") + line);
    } catch (const std::exception&) {
        // An unwritable log must not turn one failure into two.
    }
}

} // namespace

GuardedApplication::GuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}

QString escapedFailureText(const std::exception& error) {
    if (const auto* db = dynamic_cast<const fb::DbError*>(&error)) {
        logEscaped(db->message().simplified() +
                   (db->sql().isEmpty() ? QString() : QStringLiteral(" : ") + db->sql().simplified()));
        if (db->connectionLost())
            return QStringLiteral("Нет связи с базой данных (сервер остановлен или недоступен). "
                                  "Действие не выполнено. Подробности - в журнале ошибок.");
        return QStringLiteral("Ошибка при работе с базой данных. Действие не выполнено. "
                              "Подробности - в журнале ошибок.");
    }
    logEscaped(QString::fromLocal8Bit(error.what()));
    return QStringLiteral("Внутренняя ошибка программы. Действие не выполнено. Подробности - в журнале ошибок.");
}

bool GuardedApplication::notify(QObject* receiver, QEvent* event) {
    QString failure;
    bool connectionLost = false;
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        failure = escapedFailureText(error);
        const auto* db = dynamic_cast<const fb::DbError*>(&error);
        connectionLost = db && db->connectionLost();
    }
    // A lost server is met again by every later action until the program connects anew: it
    // does so now, and says which of the two it is.
    if (connectionLost)
        if (TDM* dm = TDM::current())
            failure = dm->reconnectMain() ? kReconnectedText : kConnectionLostText;
    // Said after the handler has been left, so the box's own event loop runs outside the catch.
    Dialogs::current().message(failure);
    return false;
}
