/*
 * Computes the income tax to withhold for one month from the year's earlier ESN rows and the
 * current month's amount.
 */
#include "payroll/income_tax.h"

#include "data/TDM.h"

Money YearToDateIncomeTax(TDM& dm, int idn, int year, int month, double rate, Money current, int employer) {
    Money taxable;
    Money withheld;
    // Only months before `month` are read, because the current month enters as `current`; its own
    // row, if there is one, is not counted.
    for (int k = 1; k < month; ++k) {
        const QString sql =
            QStringLiteral(
                "select (Vsego-Pos15-Pos3-Rod-Srok-Vihod-Mat-Death-Travm-c103-c108-c109-c110-c111-c114-"
                "c115-c116-c117-c118-c119-c120-c121-c122-c123-c124-c125) as ss, podoh from esn where "
                "idn=%1 and god=%2 and mes=%3 and rabotodat=%4")
                .arg(idn)
                .arg(year)
                .arg(k)
                .arg(employer);
        const fb::Table rows = dm.Temp.fetchAll(sql);
        if (rows.rows.empty())
            continue;
        taxable += Money::fromDouble(rows.rows[0][0].toDouble());
        // The withheld tax is kept in whole roubles.
        withheld +=
            Money::fromDouble(rows.rows[0][1].toDouble()).rounded(Money::Step::Rouble, Money::Halves::ToEven);
    }
    // For example, with earlier taxable 30000.60, current 10000.70 and rate 13, the base is 40001
    // and the tax 5200.13 truncates to 5200. With 3900 withheld, the result is 1300.
    const Money base = (taxable + current).truncated(Money::Step::Rouble);
    const Money tax = base.percent(rate).truncated(Money::Step::Rouble);
    return tax - withheld;
}
