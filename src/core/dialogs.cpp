/*
 * Keeps the one process-wide Dialogs pointer that callers reach through current(), plus the
 * console answers used whenever none is installed. install only swaps the pointer and hands back
 * the old one, so a caller can restore it later; nothing here owns or deletes an installed object.
 */
#include "core/dialogs.h"

#include <cstdio>

namespace {
Dialogs* g_current = nullptr;
} // namespace

Dialogs& Dialogs::current() {
    if (!g_current) {
        // Nothing installed (the batch tool, a program before its window): the console answers.
        static ConsoleDialogs console;
        // Also reached after install(nullptr), which sends callers back to the console answers.
        g_current = &console;
    }
    return *g_current;
}

Dialogs* Dialogs::install(Dialogs* dialogs) {
    Dialogs* previous = g_current;
    g_current = dialogs;
    return previous;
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
