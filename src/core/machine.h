#pragma once

#include <QString>

// The workstation's name (its host name), written as COMP into the log tables; empty when it
// cannot be read.
QString ComputerName();

// The version text of a program file. Only the program's own version is known (the project
// version it was built with); any other file has none and gives empty.
QString FileVersionText(const QString& path);
// The running program's version text.
QString programVersionText();
