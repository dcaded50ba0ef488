#pragma once

#include <QString>
#include <QTextStream>

// Brings a main database to the version this program knows, by the same code the connection runs
// (the numbered upgrade statements after the stored version). Messages of failed rows go to
// standard error (the console dialogs) and the error log. Returns the exit code: 0 when every
// row applied, 1 otherwise.
int runUpgrade(const QString& mainPath, QTextStream& out, QTextStream& err);

class CliArgs;
// `veltron-cli upgrade [--main PATH]`.
int upgradeCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
