#pragma once

#include <QString>
#include <QTextStream>

struct BirthdaysOptions {
    QString mainPath;
    QString formsDir; // empty: the forms folder the settings give
    int year = 0;
    int month = 0;
    int employer = 0;
};

// The birthday list of one month in batch: the same code as the personnel page's button, with the
// working year, month and employer taken from the options. The year's employee list (the per-year
// view) is created for the run when the database has none, and dropped again afterwards. The
// list's own messages go to standard error. Returns the exit code.
int runBirthdays(const BirthdaysOptions& options, QTextStream& out, QTextStream& err);

class CliArgs;
// `veltron-cli birthdays`: the options into BirthdaysOptions, then runBirthdays.
int birthdaysCommand(const CliArgs& args, QTextStream& out, QTextStream& err);
