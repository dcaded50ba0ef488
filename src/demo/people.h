#pragma once

#include "demo/random.h"
#include "personnel/employee_store.h"

#include <QDate>

#include <cstdint>
#include <vector>

namespace synth {

// A range of birth dates that lies wholly inside one age group (TYPE_NALOG) for one sex. The
// ranges meet at the groups' boundaries (men 1952/1953, women 1956/1957, both 1966/1967), so
// dates drawn close to their ends exercise both sides of every boundary.
struct BirthBand {
    bool female;
    QDate from, to;
    QString group;
    int weight; // share of the workforce, relative
};

// The bands for a workforce of `year`: the youngest are 18 in that year.
std::vector<BirthBand> birthBands(int year);

// People as the employee card would add them, with valid INNs (of the region 3722) and
// insurance numbers, a few not known yet, some contracts, disabilities and dependants.
// The first people are born exactly on the ends of the bands, one per end, so that even a small
// run holds every boundary; later ones are drawn, a quarter of them close to an end.
std::vector<NewEmployee> makePeople(std::uint64_t seed, int count, int year);

} // namespace synth
