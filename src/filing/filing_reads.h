#pragma once

#include "core/money.h"
#include "data/fb/query.h"

#include <QDate>
#include <QString>

class TDM;

// What the statutory reports share in reading: one set-based query through the data module's
// scratch query, and dates and amounts as the report tables want them.
namespace filing {

// Every row of `sql`, the scratch query closed after.
fb::Table fetch(TDM& dm, const QString& sql, const fb::Params& params = {});

// Dates are read as the numbers YYYYMMDD: a timestamp becomes a local date-time on its way out
// of the data layer, which asks the system for the time zone on every value, and the tables
// want the day alone. dayNumber is the select expression for `column`, dateOfNumber its value.
QString dayNumber(const QString& column);
QDate dateOfNumber(const fb::Value& v);

// An amount column; NULL is zero.
Money money(const fb::Value& v);

} // namespace filing
