#pragma once

#include <QString>

class TDM;

// " Выбор" of the employer dialog: makes employer `number` (its place in the list, from 1; 0 for
// none) the session's employer and rebuilds its per-year view of the working year (from 2006).
// Sets CurrOrg, CurrOrgCode and the employer attributes; returns the short name for the status
// bar. Failures around the views never stop the user; a failure to read the employer's row
// throws fb::DbError.
QString chooseEmployer(TDM& dm, int number);
