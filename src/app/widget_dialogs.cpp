/*
 * Implements the Dialogs interface with modal Qt Widgets boxes, each parented to whichever
 * application window is active when it opens. input and password return nullopt only on cancel, so
 * an accepted empty field still yields an empty string. The file choosers return an empty path
 * when cancelled. confirm defaults to Cancel.
 */
#include "app/widget_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {
// Null when no window of the application is active; the box then opens as a top-level window of
// its own.
QWidget* parentWindow() { return QApplication::activeWindow(); }
} // namespace

void WidgetDialogs::message(const QString& text) {
    QMessageBox::information(parentWindow(), QApplication::applicationName(), text);
}

bool WidgetDialogs::confirm(const QString& text, const QString& caption) {
    // Cancel is the default: Enter alone never confirms an operation.
    return QMessageBox::question(parentWindow(), caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

// The field starts with value; the caller tells a cancel from an empty answer by the optional, not
// by the text.
std::optional<QString> WidgetDialogs::input(const QString& caption, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<QString> WidgetDialogs::password(const QString& caption, const QString& prompt) {
    bool ok = false;
    // Echo mode Password hides the typing, and the field always starts empty.
    const QString answer = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

QString WidgetDialogs::openFile(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWindow(), caption, directory, filter);
}

QString WidgetDialogs::saveFile(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getSaveFileName(parentWindow(), caption, directory, filter);
}
