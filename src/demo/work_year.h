#pragma once

#include "demo/enterprise.h"

#include <QDate>

#include <array>
#include <vector>

namespace synth {

// Day kinds of the timesheet (SPR_TAB_OB.IDN) the generator uses; 0 for one the database lacks,
// whose days are then simply worked.
struct DayKinds {
    int work = 0;
    int sick = 0;
    int vacation = 0;
};

struct TimesheetEntry {
    int month, day, kind, hours;
};

// A month's output of one article (a SDELNO row): pieces per day, their total and pay.
struct ProductionRow {
    int month;
    int article; // index into Enterprise::articles
    std::array<double, 31> pieces{};
    double total = 0;
    double pay = 0; // roubles, to the kopeck
};

struct WorkYear {
    std::vector<TimesheetEntry> timesheet;
    std::vector<ProductionRow> production;
};

// The working days of a year, by month (days of the month, in order). By default Monday to
// Friday except the public holidays. Where the database's calendar gives a month's number of
// working days, the month gets exactly that many, so the timesheet agrees with it: the days off
// moved by the yearly transfers are taken from the start of the month (where the New Year and
// May holidays lengthen), working Saturdays are added at its end.
struct WorkCalendar {
    std::array<std::vector<int>, 12> days;
};
WorkCalendar makeCalendar(int year, const std::array<int, 12>& knownCounts = {});

// One worker's year: an eight-hour attendance entry for every working day of the calendar, except a vacation
// of four weeks most people take and the odd sick spell; piece-workers' output on the days they worked, by
// article. Depends only on the enterprise's seed and the worker's position.
WorkYear makeWorkYear(const Enterprise& enterprise, size_t worker, const DayKinds& kinds,
                      const WorkCalendar& calendar);

} // namespace synth
