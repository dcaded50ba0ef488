#pragma once

#include <QString>

// The error log: one line per failed statement, "dd.mm.yyyy hh-mm-ss \" : user: <user> : <text>",
// CR LF, the file opened, appended to and closed for every line so that workstations sharing it
// never hold it open. Its name comes from esn.ini (section Common, key Log).
// Throws std::runtime_error when the file cannot be opened for appending.
void WriteErrorLog(const QString& message);
QString errorLogPath();

// Appends one CR LF terminated line to a text file, creating the file when missing.
void appendLogLine(const QString& path, const QString& line);
