/*
 * Sends every message and question of the program through one Dialogs object. current() picks it
 * on first use: widget dialogs when a QApplication runs, console output otherwise. install() swaps
 * in another implementation and returns the one it replaced, so a caller can put it back. Widget
 * dialogs open over the active window. Console ones print to stderr, answer confirm() with false
 * and return nothing for input and file choices.
 */
#include "app/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

#include <cstdio>

namespace {
Dialogs* g_current = nullptr;

QWidget* parentWindow() { return QApplication::activeWindow(); }
} // namespace

// A null g_current, at start or after install(nullptr), makes the automatic choice again.
Dialogs& Dialogs::current() {
    if (!g_current) {
        // Without a window system the console is the only place a message can go.
        static WidgetDialogs widgets;
        static ConsoleDialogs console;
        // qobject_cast yields null for a plain QCoreApplication or when no application exists, so
        // both go to the console.
        g_current = qobject_cast<QApplication*>(QCoreApplication::instance()) ? static_cast<Dialogs*>(&widgets)
                                                                                : static_cast<Dialogs*>(&console);
    }
    return *g_current;
}

Dialogs* Dialogs::install(Dialogs* dialogs) {
    Dialogs* previous = g_current;
    g_current = dialogs;
    return previous;
}

void WidgetDialogs::message(const QString& text) {
    QMessageBox::information(parentWindow(), QApplication::applicationName(), text);
}

bool WidgetDialogs::confirm(const QString& text, const QString& caption) {
    // Cancel is the default: Enter alone never confirms an operation.
    return QMessageBox::question(parentWindow(), caption, text, QMessageBox::Ok | QMessageBox::Cancel,
                                 QMessageBox::Cancel) == QMessageBox::Ok;
}

std::optional<QString> WidgetDialogs::input(const QString& caption, const QString& prompt, const QString& value) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Normal, value, &ok);
    // ok is false only when the dialog is cancelled. An accepted empty answer comes back as an
    // empty string, not nullopt.
    if (!ok)
        return std::nullopt;
    return answer;
}

std::optional<QString> WidgetDialogs::password(const QString& caption, const QString& prompt) {
    bool ok = false;
    const QString answer = QInputDialog::getText(parentWindow(), caption, prompt, QLineEdit::Password, QString(), &ok);
    if (!ok)
        return std::nullopt;
    return answer;
}

// An empty string means the dialog was cancelled.
QString WidgetDialogs::openFile(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getOpenFileName(parentWindow(), caption, directory, filter);
}

QString WidgetDialogs::saveFile(const QString& caption, const QString& directory, const QString& filter) {
    return QFileDialog::getSaveFileName(parentWindow(), caption, directory, filter);
}

void ConsoleDialogs::message(const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); }

bool ConsoleDialogs::confirm(const QString& text, const QString& caption) {
    std::fprintf(stderr, "%s: %s — no\n", qPrintable(caption), qPrintable(text));
    return false;
}

std::optional<QString> ConsoleDialogs::input(const QString&, const QString&, const QString&) { return std::nullopt; }
std::optional<QString> ConsoleDialogs::password(const QString&, const QString&) { return std::nullopt; }
QString ConsoleDialogs::openFile(const QString&, const QString&, const QString&) { return {}; }
QString ConsoleDialogs::saveFile(const QString&, const QString&, const QString&) { return {}; }
