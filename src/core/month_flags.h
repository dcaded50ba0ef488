#pragma once

#include <QChar>
#include <QString>

#include <array>

// Month flags: a text of twelve "0"/"1" characters, January first, the form in which the tables
// keep a mark per month of the year (disability, the simplified tax regime, the months worked for
// an employer). Texts read from the database may be shorter (a flag never written) or hold other
// characters; these helpers are the one place that reads and writes them.

// The flag of `month` (1..12); a NUL character when the text is shorter or the month is outside.
QChar monthFlag(const QString& flags, int month);
// Whether month m (1..12) is flagged ("1"); a text too short for the month has it unflagged.
bool monthFlagged(const QString& flags, int month);
// The text of twelve check boxes, January first.
QString monthFlagsOf(const std::array<bool, 12>& checked);
// Exactly twelve characters, each "0" or "1", and nothing else.
bool validMonthFlags(const QString& flags);
