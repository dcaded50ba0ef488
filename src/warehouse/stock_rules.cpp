/*
 * Plain functions over Movement lists and typed text: parsing quantities, balances on a day, the
 * issue limit, the card's first day and running balance, and file-name parts. None of them touches
 * the database.
 */
#include "warehouse/stock_rules.h"

#include "reports/form_names.h"

#include <algorithm>
#include <cmath>

namespace warehouse {

namespace {

// Keeps float drift out of the card: 0.1 + 0.2 gives 0.30000000000000004 but rounds to 0.3.
double toFourDecimals(double v) {
    return std::round(v * 10000.0) / 10000.0;
}

} // namespace

std::optional<int> parseQuantity(const QString& text) {
    bool ok = false;
    // " 7 " gives 7, while "1.5" and "12abc" fail toInt.
    const int n = text.trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

// The order of the movements does not matter: every movement dated up to and including the day
// counts.
double balanceOn(const std::vector<Movement>& movements, const QDate& day) {
    double sum = 0;
    for (const Movement& m : movements)
        if (m.date <= day)
            sum += m.in - m.out;
    return sum;
}

// Example: +10 on day 1, -8 on day 3 and +5 on day 5, with an issue dated day 2. The balance is 10
// on day 2, 2 after day 3 and 7 after day 5, so the limit is 2.
double issueLimit(const std::vector<Movement>& movements, const QDate& day) {
    std::vector<Movement> later;
    for (const Movement& m : movements)
        if (m.date > day)
            later.push_back(m);
    std::stable_sort(later.begin(), later.end(),
                     [](const Movement& a, const Movement& b) { return a.date < b.date; });
    double balance = balanceOn(movements, day);
    double least = balance;
    // The balance of a later day counts once all of that day's movements are in.
    for (size_t i = 0; i < later.size(); ++i) {
        balance += later[i].in - later[i].out;
        // A minimum is taken only at the last movement of each day. A day with -8 then +5 counts
        // as -3, not as a dip of -8.
        if (i + 1 == later.size() || later[i + 1].date != later[i].date)
            least = std::min(least, balance);
    }
    return least;
}

QDate cardPeriodStart(int workingYear, const QDate& day) {
    const QDate start(workingYear, 1, 1);
    // When the working year's 1 January is invalid or lies after the day, the start falls back to
    // 1 January of the day's year.
    return start.isValid() && start <= day ? start : QDate(day.year(), 1, 1);
}

std::vector<CardLine> runningBalance(double opening, const std::vector<Movement>& movements) {
    std::vector<CardLine> lines;
    lines.reserve(movements.size());
    double balance = toFourDecimals(opening);
    for (const Movement& m : movements) {
        // Rounding after every step keeps the error from piling up along a long card.
        balance = toFourDecimals(balance + m.in - m.out);
        lines.push_back({m, balance});
    }
    return lines;
}

QString fileNamePart(const QString& name) {
    // The name is trimmed before safeFileName, so leading and trailing blanks never reach the file
    // name.
    return safeFileName(name.trimmed());
}

} // namespace warehouse
