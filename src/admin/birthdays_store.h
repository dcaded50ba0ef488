#pragma once

#include "admin/birthdays.h"

#include <vector>

class TDM;

// The employees of the per-year view PERSONAL_<year>_<employer> born in `month`, ordered by date
// of birth, as the query `Temp` reads them. A missing view (no employer chosen for the year)
// throws the database's error.
std::vector<BirthdayPerson> loadBirthdayPeople(TDM& dm, int year, int employer, int month);
