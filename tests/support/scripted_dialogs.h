#pragma once

#include "core/dialogs.h"

#include <QStringList>

#include <deque>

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

    QStringList messages;  // message boxes, in order
    QStringList questions; // confirmations and input prompts, in order
    std::deque<bool> confirmAnswers;
    std::deque<std::optional<QString>> inputAnswers;
    std::deque<QString> fileAnswers;
};
