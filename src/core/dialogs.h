#pragma once

#include <QString>

#include <optional>

// Every message box, confirmation, input box and file dialog goes through here. The program
// installs the widget implementation (app/widget_dialogs.h); until something is installed the
// console answers; the command line answers on the console; tests install a
// scripted one that records what was shown and answers from a script.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    virtual void message(const QString& text) = 0;
    // OK/Cancel box; true for OK.
    virtual bool confirm(const QString& text, const QString& caption = QStringLiteral("Внимание!")) = 0;
    // Plain input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) = 0;
    // Input box whose typed text is masked; nullopt when cancelled.
    virtual std::optional<QString> password(const QString& caption, const QString& prompt) = 0;
    // File dialogs; empty when cancelled.
    virtual QString openFile(const QString& caption, const QString& directory, const QString& filter) = 0;
    virtual QString saveFile(const QString& caption, const QString& directory, const QString& filter) = 0;

    static Dialogs& current();
    // Installs `dialogs` (not owned) and returns the one it replaces.
    static Dialogs* install(Dialogs* dialogs);
};

// Batch use: messages go to standard error, questions are answered "no".
class ConsoleDialogs : public Dialogs {
public:
    void message(const QString& text) override;
    bool confirm(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    std::optional<QString> password(const QString& caption, const QString& prompt) override;
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& directory, const QString& filter) override;
};
