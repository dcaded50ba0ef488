/*
 * Reads the tax base and withheld tax of a year's earlier months from ESN, and writes the
 * income-tax registers ND_DOXN (with a row appended to ND_DOXN_LOG) and ND_LGOT. Each lower-case
 * writer runs inside a caller's UnitOfWork. Each capitalised wrapper runs one writer in its own
 * unit through dm.runUnit and returns runUnit's result. Money goes into the registers rounded to
 * kopecks, and the withheld tax to whole roubles. Every writer checks the month before it executes
 * any statement.
 */
#include "taxes/income_tax_store.h"

#include "data/TDM.h"
#include "core/machine.h"

#include <QDateTime>

#include <stdexcept>

namespace {

// Every month read selects the shared base expression under the name ss, followed by podoh, so
// readers take the base first and the tax second.
const QString kMonthBase = kEsnMonthTaxBase + QStringLiteral(" as ss, podoh");

// Every ESN and SPR_NALOG amount passes through double on its way into Money.
Money money(const fb::Value& v) {
    return Money::fromDouble(v.toDouble());
}

// Amounts go into the registers with two decimals, taxes in whole roubles.
double kopecks(Money m) {
    // Halves go away from zero, so 0.125 is stored as 0.13 and -0.125 as -0.13.
    return m.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toDouble();
}
double roubles(Money m) {
    // Halves go to the even rouble, so 2.5 is stored as 2 and 3.5 as 4.
    return m.rounded(Money::Step::Rouble, Money::Halves::ToEven).toDouble();
}

// The registers are kept by month: writing with no working month chosen is refused, not stored as
// month 0.
void requireMonth(int month) {
    // The month is checked before any statement runs, so a refused write leaves the unit
    // untouched.
    if (month < 1 || month > 12)
        throw std::invalid_argument("no working month for the income-tax registers: " +
                                    std::to_string(month));
}

} // namespace

// A month of 1 gives the empty range mes>=1 and mes<1, so the result adds nothing.
EarlierMonths readEarlierMonths(TDM& dm, int idn, int year, int month, int employer) {
    EarlierMonths earlier;
    // One row per earlier month (the key allows no more), all read at once.
    const QString sql = QStringLiteral("select ") + kMonthBase +
                        QStringLiteral(" from esn where idn=? and god=? and mes>=1 and mes<? and rabotodat=?");
    // Each row adds its base (row[0]) and tax (row[1]) to the running totals.
    for (const fb::Row& row : dm.Temp.fetchAll(sql, {idn, year, month, employer}).rows)
        earlier.add(money(row[0]), money(row[1]));
    return earlier;
}

// The map is keyed by idn, and operator[] creates an employee's entry on their first row.
std::unordered_map<int, EarlierMonths> readEarlierMonthsOfAll(TDM& dm, int year, int month, int employer) {
    std::unordered_map<int, EarlierMonths> earlier;
    const QString sql = QStringLiteral("select idn, ") + kMonthBase +
                        QStringLiteral(" from esn where god=? and mes=? and rabotodat=?");
    // For month 1 the loop never runs and the map stays empty. For month 4 it runs three queries,
    // for mes 1, 2 and 3.
    for (int k = 1; k < month; ++k) {
        for (const fb::Row& row : dm.Temp.fetchAll(sql, {year, k, employer}).rows)
            earlier[int(row[0].toInt())].add(money(row[1]), money(row[2]));
    }
    return earlier;
}

void writeIncomeRow(UnitOfWork& u, int idn, const QString& computedTax, const QString& code, Money withheld,
                    Money income, int year, int month, int employer) {
    // The tax text is parsed first, but the month is checked before the parse result, so a bad
    // month is reported ahead of a bad tax text.
    const std::optional<Money> tax = computedTaxFromText(computedTax);
    requireMonth(month);
    if (!tax)
        throw std::runtime_error("the computed income tax is not a number: " + computedTax.toStdString());
    // The order of the values follows the column list of both inserts below. The income passes
    // through storedIncome before it is rounded to kopecks.
    fb::Params row{idn,
                   year,
                   month,
                   code,
                   kopecks(storedIncome(income)),
                   kopecks(*tax),
                   employer,
                   incomeDate(year, month),
                   roubles(withheld)};
    // The row of the code replaced. The columns the card does not fill are emptied, as a delete
    // and an insert would leave them; a stored row is updated where it is.
    u.execKept(QStringLiteral("update or insert into nd_doxn(idn,god,mes,kodnac,sumnac,nalud,rabotodat,dateoper,"
                              "ud_real,kodvic,sumvic) values(?,?,?,?,?,?,?,?,?,null,null)"
                              " matching (idn,god,mes,kodnac,rabotodat)"),
               row);
    // The log row is the register row with two more values, the time and the computer name,
    // filling the log's 11 columns.
    QDateTime now = QDateTime::currentDateTime();
    // Only the hour and minute are kept, so 14:37:52.300 is logged as 14:37:00.000.
    now.setTime(QTime(now.time().hour(), now.time().minute())); // written to the minute
    row.push_back(now);
    // The name is cut to 64 characters before it is written.
    row.push_back(ComputerName().left(64));
    u.execKept(QStringLiteral(
               "insert into nd_doxn_log(idn,god,mes,kodnac,sumnac,nalud,rabotodat,dateoper,ud_real,"
               "data,comp) values(?,?,?,?,?,?,?,?,?,?,?)"),
           row);
}

// Deleting a row that is not stored affects nothing, and a removal writes no log row.
void removeIncomeRow(UnitOfWork& u, int idn, const QString& code, int year, int month, int employer) {
    requireMonth(month);
    u.execKept(QStringLiteral("delete from nd_doxn where idn=? and god=? and mes=? and kodnac=? and rabotodat=?"),
           {idn, year, month, code, employer});
}

void writeDeductionCounts(UnitOfWork& u, int idn, const DeductionAmounts& amounts, int year, int month,
                          int employer) {
    requireMonth(month);
    std::map<int, Money> valueByCode;
    // The year's deduction values are read inside the same unit as the write.
    for (const fb::Row& row :
         u.selectKept(QStringLiteral("select vid, val from spr_nalog where god=? order by vid"), {year})
             .rows) {
        bool number = false;
        // A vid that does not parse as a number after trimming is skipped. Where two vids give the
        // same code, the later one in vid order wins.
        const int code = row[0].toString().trimmed().toInt(&number);
        if (number)
            valueByCode[code] = money(row[1]);
    }
    const std::array<int, 16> n = deductionCounts(amounts, valueByCode);
    // The values are idn, god, mes, then vicnp (the code-103 amount in kopecks), then n[0..3] for
    // kol101, kol102, kol106 and kol107, then rabotodat. The loop below appends n[4..15] for the
    // twelve columns kol114 to kol125, making 21 values for 21 placeholders.
    fb::Params values{idn, year, month, kopecks(amounts[0]), n[0], n[1], n[2], n[3], employer};
    for (size_t i = 4; i < n.size(); ++i)
        values.push_back(n[i]);
    // Every column is given: the month's row is replaced, updated where it is when stored.
    u.execKept(QStringLiteral(
                   "update or insert into nd_lgot(idn,god,mes,vicnp,kol101,kol102,kol106,kol107,rabotodat,kol114,"
                   "kol115,kol116,kol117,kol118,kol119,kol120,kol121,kol122,kol123,kol124,kol125) "
                   "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?) matching (idn,god,mes,rabotodat)"),
               values);
}

// The lambda captures the arguments by reference, which holds because runUnit is called before
// this function returns.
bool WriteIncomeRow(TDM& dm, int idn, const QString& computedTax, const QString& code, Money withheld,
                    Money income, int year, int month, int employer) {
    return dm.runUnit(
        [&](UnitOfWork& u) { writeIncomeRow(u, idn, computedTax, code, withheld, income, year, month, employer); });
}

bool RemoveIncomeRow(TDM& dm, int idn, const QString& code, int year, int month, int employer) {
    return dm.runUnit([&](UnitOfWork& u) { removeIncomeRow(u, idn, code, year, month, employer); });
}

bool WriteDeductionCounts(TDM& dm, int idn, const DeductionAmounts& amounts, int year, int month,
                          int employer) {
    return dm.runUnit([&](UnitOfWork& u) { writeDeductionCounts(u, idn, amounts, year, month, employer); });
}

QMap<QString, QString> deductionHints(TDM& dm, int year) {
    QMap<QString, QString> hints;
    // The read goes through dm directly, not through a unit of work.
    for (const fb::Row& row :
         dm.fetchKept(QStringLiteral("select vid,val,opisanie from spr_nalog where god=? order by vid"), {year})
             .rows)
        hints.insert(QStringLiteral("c") + row[0].toString().trimmed(), row[2].toString());
    return hints;
}
