#pragma once

#include <QString>

#include <functional>

class TDM;

// The recalculation of a month's social tax ("Пересчет ЕСН"): the ten contribution columns of
// every ESN row of the month and employer computed again from the row's stored amounts and the
// rates of TYPE_STRAH, with the card's own rule (esn::cardContributions). It brings stored rows
// in line after rates, age groups, disability or simplified-regime flags changed; the amounts are
// not touched and no row is added or removed. The month is one unit: either every row gets its
// new values or none does.
namespace esnrecalc {

struct Request {
    int year = 0;
    int month = 0;    // 1..12
    int employer = 0; // the employer's number
};

struct Result {
    enum class Status {
        Done,
        MonthClosed,  // the month is closed for "esn": nothing written
        MissingRates, // a row has no rate row: nothing written, `message` names it
        Failed,       // a database failure: rolled back, `message` holds the database's text
    };
    Status status = Status::Done;
    int rows = 0; // rows recalculated (0 unless Done)
    QString message;
};

// Called after every row computed: rows done so far, rows of the month.
using Progress = std::function<void(int done, int total)>;

// Runs the recalculation. Shows nothing; the caller says the outcome.
Result recalculateMonth(TDM& dm, const Request& request, const Progress& progress = {});

// The question asked before: "Пересчитать ЕСН по всем за март 2012 год?".
QString confirmationText(int year, int month);

// The one-line summary of a finished run (batch tool).
QString summary(const Request& request, const Result& result);

} // namespace esnrecalc
