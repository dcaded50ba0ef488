/*
 * Each call records its text in questions and a fuller entry in asked, then takes the next answer
 * from its own queue. An empty queue gives the cancel answer: false, no value, or an empty path.
 */
#include "scripted_dialogs.h"

bool ScriptedDialogs::confirm(const QString& text, const QString& caption) {
    questions << text;
    asked.push_back({caption, text, {}});
    if (confirmAnswers.empty())
        return false;
    const bool answer = confirmAnswers.front();
    confirmAnswers.pop_front();
    return answer;
}

std::optional<QString> ScriptedDialogs::input(const QString& caption, const QString& prompt, const QString& value) {
    questions << prompt;
    asked.push_back({caption, prompt, value});
    if (inputAnswers.empty())
        return std::nullopt;
    auto answer = inputAnswers.front();
    inputAnswers.pop_front();
    return answer;
}

QString ScriptedDialogs::openFile(const QString& caption, const QString& directory, const QString&) {
    questions << caption;
    asked.push_back({caption, {}, directory});
    if (fileAnswers.empty())
        return {};
    const QString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

// Save dialogs share the open-file queue and records, so a test scripts both in one fileAnswers
// order.
QString ScriptedDialogs::saveFile(const QString& caption, const QString& directory, const QString& filter) {
    return openFile(caption, directory, filter);
}
