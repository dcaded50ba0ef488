#pragma once

#include <QString>

// The error log: one line per failed statement, "dd.mm.yyyy hh-mm-ss \" : user: <user> : <text>",
// CR LF, the file opened, appended to and closed for every line so that workstations sharing it
// never hold it open. Its name comes from esn.ini (section Common, key Log).
// Throws std::runtime_error when the file cannot be opened for appending.
void WriteErrorLog(const QString& message);
QString errorLogPath();

// The base log: one line per significant event,
// "dd.mm.yyyy hh-mm-ss \" <who> \" - идн. <id> <message>", in the file named by the registry
// value Common\Log. When the key Common is missing nothing is written and the user is told
// "Недоступен лог-файл.".
void WriteBaseLog(int id, const QString& who, const QString& message);

// Appends one CR LF terminated line to a text file, creating the file when missing.
void appendLogLine(const QString& path, const QString& line);
