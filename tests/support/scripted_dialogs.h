#pragma once

#include "core/dialogs.h"

#include <QStringList>

#include <deque>
#include <vector>

// Dialogs for tests: records every text shown and answers from queues filled by the test.
// An unanswered question answers "cancel".
class ScriptedDialogs : public Dialogs {
public:
    void message(const QString& text) override { messages << text; }
    bool confirm(const QString& text, const QString& caption) override;
    std::optional<QString> input(const QString& caption, const QString& prompt, const QString& value) override;
    // Masked input takes its answers from the same queue as input().
    std::optional<QString> password(const QString& caption, const QString& prompt) override {
        return input(caption, prompt, QString());
    }
    QString openFile(const QString& caption, const QString& directory, const QString& filter) override;
    QString saveFile(const QString& caption, const QString& directory, const QString& filter) override;

    // One box that asked something: its caption, its text or prompt, and the value it offered
    // (an input box's default; a file dialog's directory; empty for a confirmation).
    struct Asked {
        QString caption;
        QString text;
        QString value;
    };

    QStringList messages;  // message boxes, in order
    QStringList questions; // confirmations and input prompts, in order
    std::vector<Asked> asked; // the same boxes with their captions and offered values
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
};
