/*
 * Binds the application's Dialogs interface to modal Qt Widgets boxes. The definitions parent each
 * box to the active window and report a cancel as nullopt or as an empty path.
 */
#pragma once

#include "core/dialogs.h"

// Message boxes of Qt Widgets.
class WidgetDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    bool confirm(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& directory, const QString& filter) override;
};
