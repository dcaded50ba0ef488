#pragma once

#include "core/session.h"
#include "data/fb/query.h"

#include <QStringList>

#include <optional>

class TDM;

// The SQL of the employer dialog: table RABOTODAT.

// The short names, trimmed, in the order of IDN: the employer number is a place in this list.
// Throws fb::DbError.
QStringList employerShortNames(TDM& dm);

// The session's attributes of the employer with this IDN; nothing when there is no such row.
// Throws fb::DbError.
std::optional<Session::Employer> readEmployer(TDM& dm, int idn);

// The rows of the employer grid, columns as employerColumns(), in the order of IDN.
fb::Table loadEmployerGrid(TDM& dm);

// Saves one row of the grid (values in the order of employerColumns()) as one unit of work:
// an update of the row with that IDN, or for a new employer an insert, which then gets its
// per-employer columns. Failures are reported by the unit of work; returns whether it saved.
bool saveEmployerRow(TDM& dm, const fb::Params& values, bool isNew);
