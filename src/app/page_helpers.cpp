#include "app/page_helpers.h"

#include "core/dialogs.h"

#include <QTabWidget>

void windowNotReady(const QString& window) {
    Dialogs::current().message(QStringLiteral("Окно \"") + window + QStringLiteral("\" пока не готово."));
}

QTabWidget* tabsOf(QWidget* page) {
    for (QWidget* w = page; w; w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w))
            return tabs;
    return nullptr;
}
