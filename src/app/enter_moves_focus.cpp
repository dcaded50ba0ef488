#include "app/enter_moves_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

EnterMovesFocus::EnterMovesFocus(QWidget* window) : QObject(window), m_window(window) {}

void EnterMovesFocus::install(QWidget* window) {
    auto* filter = new EnterMovesFocus(window);
    window->installEventFilter(filter);
    for (QWidget* child : window->findChildren<QWidget*>())
        child->installEventFilter(filter);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    // An open drop-down list is a window of its own: there Enter chooses the entry.
    const auto* target = qobject_cast<QWidget*>(watched);
    QWidget* focus = QApplication::focusWidget();
    if (!target || target->window() != m_window || !focus || focus->window() != m_window)
        return false;
    // Tab walks the focus chain the way the window defines it (skipping what is disabled or hidden).
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(focus, &tab);
    return true;
}
