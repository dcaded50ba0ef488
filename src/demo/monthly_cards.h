#pragma once

#include <functional>

class TDM;

namespace synth {

// Posts a salary card for every employee of every employer and every month of `year` the employee
// works for that employer (TABEL_RAB), through the card's own opening, arithmetic and posting:
// the piece-rate pay, hours and payments the month already holds, a time-rate pay for staff
// without piece work, a bonus in the quarter's last month, the income tax withheld as computed,
// an advance from the cash desk, the payable rounded to tens. Returns the number of cards.
// `progress` hears the count after each employee. Throws on the first card that cannot be posted.
int postMonthlyCards(TDM& dm, int year, const std::function<void(int)>& progress = {});

} // namespace synth
