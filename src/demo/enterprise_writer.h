#pragma once

#include "demo/enterprise.h"

#include <array>
#include <functional>

class TDM;

namespace synth {

struct WriteCounts {
    int employersAdded = 0;
    int brigades = 0;
    int articles = 0;
    std::array<int, 3> employees{}; // by employer 1..3
    qint64 timesheetRows = 0;
    qint64 productionRows = 0;
};

// Writes the enterprise into the open main database: the employers it lacks, the reference rows
// (brigades, operations, product names, articles, the working calendar of the year), then the
// workers, a few dozen to a unit of work: each person through the employee store, with the
// brigade, the year's timesheet and output. Keys continue the database's own. `progress` hears
// how many workers are written after each unit. Throws on the first failure (units already
// committed stay).
WriteCounts writeEnterprise(TDM& dm, const Enterprise& enterprise,
                            const std::function<void(int written)>& progress = {});

} // namespace synth
