/*
 * Shared helpers for the pages: a not-ready message, a walk up to the enclosing tab widget, and
 * the reporting of failed database reads. For a failed read, the log line carries the database's
 * detail, while the returned or shown text names only what could not be read.
 */
#include "app/page_helpers.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "data/fb/db_error.h"

#include <QTabWidget>

void windowNotReady(const QString& window) {
    Dialogs::current().message(QStringLiteral("Окно \"") + window + QStringLiteral("\" пока не готово."));
}

QTabWidget* tabsOf(QWidget* page) {
    // The walk starts at the page itself, so a QTabWidget passed in is returned as it is.
    // Otherwise the nearest tab widget among the parents wins.
    for (QWidget* w = page; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return nullptr;
}

QString readFailureText(const QString& what) {
    return QStringLiteral("Не удалось прочитать ") + what + QStringLiteral(". Подробности - в журнале ошибок.");
}

QString logReadFailure(const QString& what, const fb::DbError& error) {
    try {
        // simplified() folds a multi-line message and statement into one log line. The statement
        // is appended only when the error carries one.
        WriteErrorLog(QStringLiteral("чтение (") + what + QStringLiteral("): ") + error.message().simplified() +
                      (error.sql().isEmpty() ? QString() : QStringLiteral(" : ") + error.sql().simplified()));
    } catch (const std::exception&) {
        // An unwritable log must not turn a failed read into a second failure.
    }
    return readFailureText(what);
}

void showReadFailure(const QString& what, const fb::DbError& error) {
    Dialogs::current().message(logReadFailure(what, error));
}
