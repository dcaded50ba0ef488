#pragma once

#include <QString>

#include <functional>

// The diagnostic logs. They hold pay figures and failed statements, so every log file the program
// creates is private to the user (mode 0600). Writing them never makes work fail: a line that
// cannot be written is dropped, and the first such failure (until a line gets through again) is
// told through the handler below.

// The error log: one line per failed statement, "dd.mm.yyyy hh-mm-ss \" : user: <user> : <text>",
// CR LF, the file opened, appended to and closed for every line so that workstations sharing it
// never hold it open. Its name comes from esn.ini (section Common, key Log). Returns whether the
// line was written.
bool WriteErrorLog(const QString& message);
QString errorLogPath();

// The base log: one line per significant event,
// "dd.mm.yyyy hh-mm-ss \" <who> \" - идн. <id> <message>", in the file named by the registry
// value Common\Log. Before any settings exist (a first start) it goes to the default base log,
// as the error log goes to its default: its folder is created with the file. With settings that
// name no log nothing is written and the user is told "Недоступен лог-файл.". A file that
// cannot be written is told through the handler below.
void WriteBaseLog(int id, const QString& who, const QString& message);

// Appends one CR LF terminated line to a text file, creating the file (mode 0600) and its folder
// when missing. Throws std::runtime_error when the file cannot be opened for appending.
void appendLogLine(const QString& path, const QString& line);
// Creates an empty log file (mode 0600) and its folder when the file is missing; returns whether
// the file exists afterwards. An existing file is left as it is.
bool createLogFile(const QString& path);

// Who hears that a log cannot be written: the main window puts the text in its status bar. Without
// a handler the text goes to the installed dialogs. Returns the previous handler.
using LogUnavailableHandler = std::function<void(const QString& text)>;
LogUnavailableHandler setLogUnavailableHandler(LogUnavailableHandler handler);
// The text told when the log file at `path` cannot be written.
QString logUnavailableText(const QString& path);
