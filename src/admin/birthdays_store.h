#pragma once

#include "admin/birthdays.h"

#include <vector>

class TDM;

// The year's employees of the employer (the persons of PERSONAL_<year>_<employer>, read without
// the view, so a batch run needs none) born in `month`, ordered by date of birth, as the query
// `Temp` reads them. An employer the timesheet has no flag column for throws the database's error.
std::vector<BirthdayPerson> loadBirthdayPeople(TDM& dm, int year, int employer, int month);
