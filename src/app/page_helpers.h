#pragma once

#include <QString>

class QTabWidget;
class QWidget;

// Said when a key needs the working month and none is chosen yet.
inline const QString kChooseMonthFirst = QStringLiteral("Сначала определитесь с месяцем данных!");

// Says that a window this program does not have yet cannot be opened: "Окно "<name>" пока не
// готово.". Keys and buttons whose windows are still to come answer with it.
void windowNotReady(const QString& window);

// The page control a page lives on (null for a widget outside one).
QTabWidget* tabsOf(QWidget* page);
