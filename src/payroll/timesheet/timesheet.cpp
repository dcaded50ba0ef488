/*
 * Pure helpers for the timesheet dialog and its store: the text of a day kind in the combo box and
 * the symbol read back from it, the monthly summary rows per tip, the entries a new mark would
 * clash with, month-day checks, full names and parsing of a working-day count. None of them touch
 * the database; month lengths come from DaysInMonth.
 */
#include "payroll/timesheet/timesheet.h"

#include "data/helpers/calendar.h"

#include <algorithm>

namespace timesheet {

QString kindItem(const DayKind& kind) {
    // The symbol is padded or cut to exactly 2 characters, so itemSymbol's left(2) recovers it
    // with the padding: symbol "X" gives "X | text" and itemSymbol returns "X ".
    return kind.symbol.leftJustified(2, u' ', true) + QStringLiteral("| ") + kind.description.trimmed();
}

QString itemSymbol(const QString& item) {
    return item.left(2);
}

std::vector<SummaryRow> summaryRows(const std::vector<DayKind>& kinds, int tip,
                                    const std::vector<KindTotal>& totals) {
    std::vector<const DayKind*> ofTip;
    for (const DayKind& kind : kinds)
        if (kind.tip == tip)
            ofTip.push_back(&kind);
    // Sorted by idn so the summary order does not depend on the load order. Kinds with no total,
    // or with 0 days, are left out.
    std::sort(ofTip.begin(), ofTip.end(), [](const DayKind* a, const DayKind* b) { return a->idn < b->idn; });
    std::vector<SummaryRow> rows;
    for (const DayKind* kind : ofTip) {
        const auto total = std::find_if(totals.begin(), totals.end(),
                                        [&](const KindTotal& t) { return t.kind == kind->idn; });
        if (total != totals.end() && total->days > 0)
            rows.push_back({kind->description.trimmed(), total->days, total->hours});
    }
    return rows;
}

std::vector<Entry> clashingEntries(const std::vector<DayKind>& kinds, const std::vector<Entry>& day, int kind) {
    const auto tipOf = [&kinds](int idn) {
        const auto found = std::find_if(kinds.begin(), kinds.end(), [idn](const DayKind& k) { return k.idn == idn; });
        return found == kinds.end() ? 0 : found->tip;
    };
    const int tip = tipOf(kind);
    std::vector<Entry> clashing;
    for (const Entry& e : day) {
        // A new attendance kind may sit beside other attendance kinds. Every other entry clashes,
        // including one of the same kind. A kind missing from kinds counts as tip 0.
        const bool besidePresence = tip == kAttendance && tipOf(e.kind) == kAttendance && e.kind != kind;
        if (!besidePresence)
            clashing.push_back(e);
    }
    return clashing;
}

bool isDayOfMonth(int year, int month, int day) {
    return day >= 1 && day <= DaysInMonth(month, year, 0);
}

QDate lastDayOfMonth(int year, int month) {
    return QDate(year, month, DaysInMonth(month, year, 0));
}

QDate nextDayInMonth(const QDate& date) {
    const QDate next = date.addDays(1);
    // At the month's end the same date is returned, so the day never leaves the month.
    return next.month() == date.month() ? next : date;
}

QString chosenDateText(const QDate& date) {
    return QStringLiteral("Выбрано ") + date.toString(QStringLiteral("dd MM yyyy"));
}

QString fullName(const QString& fam, const QString& ima, const QString& otch) {
    return fam.trimmed() + u' ' + ima.trimmed() + u' ' + otch.trimmed();
}

std::optional<int> parseWorkingDays(const QString& answer, int year, int month) {
    bool ok = false;
    const int days = answer.trimmed().toInt(&ok);
    // Accepts a whole number from 0 to the month's length; anything else, including text that does
    // not parse, gives nothing.
    if (!ok || days < 0 || days > DaysInMonth(month, year, 0))
        return std::nullopt;
    return days;
}

} // namespace timesheet
