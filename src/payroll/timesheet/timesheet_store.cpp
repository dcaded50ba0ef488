/*
 * Runs the timesheet's SQL. Reads go through the data module's Temp connection, and writes go
 * through writeUnlessClosed, which is given the closable month of table "tabel" for a Month's
 * year, month and employer. Entry checks and code lookups throw inside the unit, so a bad day, bad
 * hours or an unknown code fail the whole unit. addEntry reads the day and the kinds' TIPs in the
 * same unit that writes, and leaves to clashingEntries what the new entry would replace.
 * MonthWriter is the batch path: it writes into the caller's unit and remembers each month's
 * closing.
 */
#include "payroll/timesheet/timesheet_store.h"

#include "data/TDM.h"
#include "data/helpers/month_checks.h"

namespace timesheet {

namespace {

const QString kTable = QStringLiteral("tabel");

const QString kInsert =
    QStringLiteral("insert into tabel(idn, god, mes, den, kod, hours) values(?, ?, ?, ?, ?, ?)");

// Both rules are checked before any statement of the unit. Day 30 of month 2 of 2012 throws "no
// day 30 in month 2 of 2012". Hours run from 0 to 24 inclusive, so 25 or -1 throws.
void checkEntry(const Month& m, int day, int hours) {
    if (!isDayOfMonth(m.year, m.month, day))
        throw std::invalid_argument(
            QStringLiteral("no day %1 in month %2 of %3").arg(day).arg(m.month).arg(m.year).toStdString());
    if (hours < 0 || hours > kMaxHours)
        throw std::invalid_argument(QStringLiteral("%1 hours in a day").arg(hours).toStdString());
}

// The kind of a code, read inside the unit; a code that is not in the list fails the unit.
int kindOfSymbol(UnitOfWork& u, const QString& symbol) {
    const fb::Value kind = u.scalar(QStringLiteral("select idn from spr_tab_ob where simbol=?"), {symbol});
    // A code with no row gives a null scalar, which becomes the failure.
    if (kind.isNull())
        throw std::invalid_argument(QStringLiteral("no day kind \"%1\"").arg(symbol).toStdString());
    return int(kind.toInt());
}

// The closing is looked up by table, year, month and employer, not by employee, so one closed
// month stops writes for every employee of that employer.
ClosableMonth closable(const Month& m) { return {kTable, m.year, m.month, m.employer}; }

} // namespace

// Each row becomes a DayKind in SIMBOL order, and the symbol keeps its two characters as stored.
std::vector<DayKind> loadDayKinds(TDM& dm) {
    std::vector<DayKind> kinds;
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select idn, simbol, opisanie, tip from spr_tab_ob order by simbol"));
    for (const fb::Row& row : t.rows)
        kinds.push_back({int(row[0].toInt()), row[1].toString(), row[2].toString(), int(row[3].toInt())});
    return kinds;
}

fb::Table dayEntries(TDM& dm, int idn, int year, int month, int day) {
    return dm.Temp.fetchAll(
        QStringLiteral("select t.*, s.opisanie from tabel t, spr_tab_ob s where t.idn=? and "
                       "t.god=? and t.mes=? and t.den=? and t.kod=s.idn order by t.mes"),
        {idn, year, month, day});
}

// Each TABEL row counts as one day of its kind. Two rows of kind 6 with 8 and 4 hours give days 2
// and hours 12. Kinds without rows give no total.
std::vector<KindTotal> monthTotals(TDM& dm, int idn, int year, int month) {
    std::vector<KindTotal> totals;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select kod, count(*), sum(hours) from tabel where idn=? and god=? and mes=? group by kod"),
        {idn, year, month});
    for (const fb::Row& row : t.rows)
        totals.push_back({int(row[0].toInt()), int(row[1].toInt()), int(row[2].toInt())});
    return totals;
}

std::vector<Entry> monthEntries(TDM& dm, int idn, int year, int month) {
    std::vector<Entry> entries;
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral(
            "select den, kod, hours from tabel where idn=? and god=? and mes=? order by den, kod, hours"),
        {idn, year, month});
    for (const fb::Row& row : t.rows)
        entries.push_back({int(row[0].toInt()), int(row[1].toInt()), int(row[2].toInt())});
    return entries;
}

// The kinds in this SQL are the same three as kCardHourKinds; a change to one has to be made in
// the other.
int cardHours(TDM& dm, int idn, int year, int month) {
    return int(dm.scalarKept(QStringLiteral("select sum(hours) from tabel where idn=? and god=? and mes=? and "
                                            "kod in (6,7,11)"),
                             {idn, year, month})
                   .toInt());
}

// Only the first row is used, and an unknown idn gives an empty name rather than an error.
QString employeeName(TDM& dm, int idn) {
    const fb::Table t =
        dm.Temp.fetchAll(QStringLiteral("select fam, ima, otch from personal where idn=?"), {idn});
    if (t.rows.empty())
        return {};
    const fb::Row& row = t.rows.front();
    return fullName(row[0].toString(), row[1].toString(), row[2].toString());
}

// `clashing` is filled inside the unit and read after it, both for `taken` and to tell DayTaken
// from Written.
AddResult addEntry(TDM& dm, const Month& m, int day, const QString& symbol, int hours, OnTakenDay onTaken,
                   std::vector<Entry>* taken) {
    std::vector<Entry> clashing;
    const WriteResult result = writeUnlessClosed(dm, closable(m), [&](UnitOfWork& u) {
        checkEntry(m, day, hours);
        const int kind = kindOfSymbol(u, symbol);
        // What the day holds and the kinds' TIPs, read inside the unit: another workstation may
        // have marked the day since the window showed it.
        std::vector<DayKind> kinds;
        for (const fb::Row& r : u.select(QStringLiteral("select idn, tip from spr_tab_ob")).rows)
            kinds.push_back({int(r[0].toInt()), {}, {}, int(r[1].toInt())});
        std::vector<Entry> held;
        for (const fb::Row& r : u.select(QStringLiteral("select den, kod, hours from tabel where idn=? and god=?"
                                                          " and mes=? and den=? order by kod, hours"),
                                           {m.idn, m.year, m.month, day})
                                    .rows)
            held.push_back({int(r[0].toInt()), int(r[1].toInt()), int(r[2].toInt())});
        clashing = clashingEntries(kinds, held, kind);
        // Returning here ends the lambda with nothing written. The switch below reports this case
        // as DayTaken when the unit comes back as Written.
        if (!clashing.empty() && onTaken == OnTakenDay::Refuse)
            return; // nothing written; the caller asks or refuses
        // Each clashing entry is removed by its kind, so every row of that kind on the day goes
        // before the new row is inserted in the same unit.
        for (const Entry& e : clashing)
            u.exec(QStringLiteral("delete from tabel where idn=? and god=? and mes=? and den=? and kod=?"),
                   {m.idn, m.year, m.month, day, e.kind});
        u.exec(kInsert, {m.idn, m.year, m.month, day, kind, hours});
    });
    // With Replace, `taken` lists what was deleted; with Refuse, it lists what stopped the entry.
    if (taken)
        *taken = clashing;
    switch (result) {
    case WriteResult::Written:
        return !clashing.empty() && onTaken == OnTakenDay::Refuse ? AddResult::DayTaken : AddResult::Written;
    case WriteResult::MonthClosed:
        return AddResult::MonthClosed;
    case WriteResult::Failed:
        break;
    }
    return AddResult::Failed;
}

// The code is looked up inside the unit, so an unknown code fails it, while a known code with no
// entry that day deletes nothing.
WriteResult deleteEntries(TDM& dm, const Month& m, int day, const QString& symbol) {
    return writeUnlessClosed(dm, closable(m), [&](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from tabel where idn=? and god=? and mes=? and den=? and kod=?"),
               {m.idn, m.year, m.month, day, kindOfSymbol(u, symbol)});
    });
}

void MonthWriter::write(const Month& m, const std::vector<Entry>& entries) {
    // Every entry is checked before the closing is read or anything is inserted, so a bad entry
    // throws with nothing of the month written.
    for (const Entry& e : entries)
        checkEntry(m, e.day, e.hours);
    // The key leaves out the employee. A second employee of the same month and employer reuses the
    // first answer without a query.
    const auto key = std::make_tuple(m.year, m.month, m.employer);
    auto known = m_closed.find(key);
    if (known == m_closed.end())
        known = m_closed.emplace(key, IsMonthClosed(m_unit, kTable, m.year, m.month, m.employer)).first;
    if (known->second)
        throw MonthClosedError(QStringLiteral("the timesheet of month %1 of %2 is closed for employer %3")
                                   .arg(m.month)
                                   .arg(m.year)
                                   .arg(m.employer)
                                   .toStdString());
    for (const Entry& e : entries)
        m_unit.exec(kInsert, {m.idn, m.year, m.month, e.day, e.kind, e.hours});
}

// A row whose RABDAY is null counts as no row.
std::optional<int> workingDays(TDM& dm, int year, int month) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select rabday from spr_rab_calend where god=? and mes=?"), {year, month});
    if (t.rows.empty() || t.rows.front()[0].isNull())
        return std::nullopt;
    return int(t.rows.front()[0].toInt());
}

// The count decides between update and insert, and both run inside the caller's unit.
void writeWorkingDays(UnitOfWork& unit, int year, int month, int days) {
    const bool exists =
        unit.scalar(QStringLiteral("select count(*) from spr_rab_calend where god=? and mes=?"),
                    {year, month})
            .toInt() > 0;
    if (exists)
        unit.exec(QStringLiteral("update spr_rab_calend set rabday=? where god=? and mes=?"),
                  {days, year, month});
    else
        unit.exec(QStringLiteral("insert into spr_rab_calend(god, mes, rabday) values(?, ?, ?)"),
                  {year, month, days});
}

} // namespace timesheet
