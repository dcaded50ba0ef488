#pragma once

#include <QString>
#include <QTextStream>

#include <optional>

class CliArgs;

// The one check every verb that takes --employer N makes before it runs: the employer must be in
// the database the verb works on (--main, else the settings' main database). A verb never meets
// an employer the database lacks, so no verb shows what its SQL says about a missing RAB<n>
// column, and every verb refuses it with the same words and status.
//
// Returns the exit status when the verb must not run (1: the employer is unknown, the database
// is missing or cannot be read; the reason printed), nothing when it may. A number that is not
// one (a wrong command line) is left to the verb's own usage message.
std::optional<int> refuseUnknownEmployer(const QString& verb, const CliArgs& args, QTextStream& err);

// "no employer 7 in the database /data/dalver.fdb (its employers: 1, 2, 3)": the reason printed
// after "veltron-cli: <verb>: ".
QString unknownEmployerText(int employer, const QString& database, const QList<int>& known);
