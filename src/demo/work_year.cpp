/*
 * Builds one synthetic year of attendance and piece-work output for a worker. makeCalendar first
 * fixes each month's working days, trimming or padding them to counts the database supplies.
 * makeWorkYear then walks those days with a random stream forked from the enterprise seed and the
 * worker's index, so the same inputs always give the same year. A per-year absence map turns each
 * working day into a sick entry, a vacation entry, or an eight-hour work entry with output per
 * article. Each month's output rows are priced and kept only when something was made.
 */
#include "demo/work_year.h"

#include "demo/random.h"

#include <algorithm>
#include <cmath>

namespace synth {

namespace {

// Holidays are fixed by month and day only. In January, from 2013 on, days 1 to 8 are holidays;
// before that, days 1 to 5 and the 7th. Weekends are not looked at here, since makeCalendar checks
// the day of the week itself.
bool isHoliday(const QDate& day) {
    const int m = day.month();
    const int d = day.day();
    if (m == 1)
        return day.year() >= 2013 ? d <= 8 : d <= 5 || d == 7; // the New Year and Christmas holidays
    return (m == 2 && d == 23) || (m == 3 && d == 8) || (m == 5 && (d == 1 || d == 9)) ||
           (m == 6 && d == 12) || (m == 11 && d == 4);
}

enum class Absence { None, Sick, Vacation };

// The absences of one year, day by day (index = day of the year - 1).
std::vector<Absence> absences(Random& random, int year) {
    // One slot per day of the year: 31 December is day 365 or 366, so a leap year gets its extra
    // slot.
    std::vector<Absence> days(size_t(QDate(year, 12, 31).dayOfYear()), Absence::None);
    const auto mark = [&](const QDate& first, int length, Absence kind) {
        // Marks at most `length` days from `first` but stops at 31 December, so a spell that
        // starts late never runs past the year. A later mark overwrites an earlier one, so sick
        // days drawn inside the vacation replace those vacation days.
        for (QDate d = first; d < first.addDays(length) && d.year() == year; d = d.addDays(1))
            days[size_t(d.dayOfYear() - 1)] = kind;
    };
    // The vacation is drawn before the sick spell, so when they overlap the sick days win.
    if (random.chance(0.85))
        mark(random.date(QDate(year, 5, 15), QDate(year, 9, 1)), 28, Absence::Vacation);
    if (random.chance(0.3))
        mark(random.date(QDate(year, 1, 10), QDate(year, 12, 10)), random.uniform(5, 14), Absence::Sick);
    return days;
}

} // namespace

WorkCalendar makeCalendar(int year, const std::array<int, 12>& knownCounts) {
    WorkCalendar calendar;
    for (int month = 1; month <= 12; ++month) {
        std::vector<int>& days = calendar.days[size_t(month - 1)];
        std::vector<int> saturdays;
        // Weekdays that are not holidays become working days. Non-holiday Saturdays are kept aside
        // in case the month needs more days.
        for (QDate d(year, month, 1); d.month() == month; d = d.addDays(1)) {
            if (d.dayOfWeek() <= 5 && !isHoliday(d))
                days.push_back(d.day());
            else if (d.dayOfWeek() == 6 && !isHoliday(d))
                saturdays.push_back(d.day());
        }
        const size_t wanted = size_t(knownCounts[size_t(month - 1)]);
        // A zero count, which the default array gives for every month, means no figure is known:
        // the month keeps its plain weekdays.
        if (wanted == 0)
            continue;
        // With too many days the earliest are dropped: 23 weekdays against a known count of 21
        // loses the first two.
        if (days.size() > wanted)
            days.erase(days.begin(), days.begin() + std::ptrdiff_t(days.size() - wanted));
        // With too few days, Saturdays are added from the month's last backwards. If the Saturdays
        // run out, the month stays short of the count.
        while (days.size() < wanted && !saturdays.empty()) {
            days.push_back(saturdays.back());
            saturdays.pop_back();
        }
        // Saturdays were appended after the weekdays and in reverse, so the list is sorted back
        // into day order.
        std::sort(days.begin(), days.end());
    }
    return calendar;
}

WorkYear makeWorkYear(const Enterprise& enterprise, size_t index, const DayKinds& kinds,
                      const WorkCalendar& calendar) {
    const Worker& worker = enterprise.workers.at(index);
    // Each worker gets a stream of their own. The draws below come in a fixed order: absences,
    // then shares, then per month the pace and per day the noise. Reordering them would change
    // every generated year.
    Random random = Random(enterprise.seed).fork(0x5000000000ull + index);
    const int year = enterprise.year;
    const std::vector<Absence> away = absences(random, year);

    // Each article takes its own share of the working day.
    std::vector<double> share;
    // Shares are divided by their sum below, so the fractions of the day always add up to one:
    // shares 0.5 and 1.5 give a quarter and three quarters of the day.
    for (size_t a = 0; a < worker.articles.size(); ++a)
        share.push_back(random.uniformReal(0.5, 1.5));
    double shares = 0;
    for (double s : share)
        shares += s;

    WorkYear result;
    // Only a capacity hint of about a year of working days.
    result.timesheet.reserve(260);
    for (int month = 1; month <= 12; ++month) {
        const double pace = random.uniformReal(0.85, 1.15); // how the month went
        std::vector<ProductionRow> rows(worker.articles.size());
        for (size_t a = 0; a < rows.size(); ++a)
            rows[a] = ProductionRow{month, worker.articles[a]};

        for (int day : calendar.days[size_t(month - 1)]) {
            const QDate d(year, month, day);
            const Absence absence = away[size_t(d.dayOfYear() - 1)];
            // A sick or vacation day becomes a zero-hour entry of its kind only when the database
            // has that kind. Otherwise the kind is 0, the day falls through and is worked like any
            // other.
            if (absence == Absence::Sick && kinds.sick) {
                result.timesheet.push_back({month, d.day(), kinds.sick, 0});
                continue;
            }
            if (absence == Absence::Vacation && kinds.vacation) {
                result.timesheet.push_back({month, d.day(), kinds.vacation, 0});
                continue;
            }
            result.timesheet.push_back({month, d.day(), kinds.work, 8});
            for (size_t a = 0; a < rows.size(); ++a) {
                const Article& article = enterprise.articles.at(size_t(rows[a].article));
                // An eight-hour day is 28800 seconds, split by the article's share, scaled by the
                // month's pace and by daily noise of ±10%. With a norm of 120 and a single
                // article, that is 240 pieces before pace and noise.
                const double perDay =
                    8 * 3600 / article.norm * share[a] / shares * pace * random.uniformReal(0.9, 1.1);
                // Both the day's figure and the total use the same rounded value, so the total
                // equals the sum of the days.
                rows[a].pieces[size_t(d.day() - 1)] = std::round(perDay);
                rows[a].total += std::round(perDay);
            }
        }
        for (ProductionRow& row : rows) {
            if (row.total <= 0)
                continue; // a month away from work leaves no card
            // Pay is pieces times the article's rate, rounded to the kopeck: 1234 pieces at 0.37
            // give 456.58.
            row.pay = std::round(row.total * enterprise.articles.at(size_t(row.article)).rate * 100) / 100;
            result.production.push_back(row);
        }
    }
    return result;
}

} // namespace synth
