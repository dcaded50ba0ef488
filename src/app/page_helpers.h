#pragma once

#include <QString>

class QTabWidget;
class QWidget;

namespace fb {
class DbError;
}

// Said when a key needs the working month and none is chosen yet.
inline const QString kChooseMonthFirst = QStringLiteral("Сначала определитесь с месяцем данных!");

// Says that a window this program does not have yet cannot be opened: "Окно "<name>" пока не
// готово.". Keys, buttons and menu items whose windows are still to come answer with it.
void windowNotReady(const QString& window);

// The page control a page lives on (null for a widget outside one).
QTabWidget* tabsOf(QWidget* page);

// A read of the database that failed, in words a clerk can act on: what could not be read, and
// where the details went ("Не удалось прочитать список работников. …"). The database's own
// message and the statement go to the error log only: they mean nothing to a clerk and the
// statement is not for the screen.
QString readFailureText(const QString& what);
// Writes the failure to the error log (never failing itself) and returns readFailureText(what).
QString logReadFailure(const QString& what, const fb::DbError& error);
// The same, said in a message box: for commands the user gave (a refresh, a year change).
void showReadFailure(const QString& what, const fb::DbError& error);
