/*
 * Posts demo salary cards: for each employer, the employer's month-flag column of TABEL_RAB is
 * read for every employee of the year, and for each flagged month the card is opened, given demo
 * amounts by typeDemoAmounts, recomputed and posted, in that order. typeDemoAmounts runs the card
 * arithmetic once itself to learn the month's tax. The caller runs it again so that the posted
 * preview includes the tax withheld. The count of posted cards runs on across employers, and
 * progress receives that running total.
 */
#include "demo/monthly_cards.h"

#include "data/TDM.h"
#include "data/sql_names.h"
#include "payroll/card/salary_card_store.h"

#include <stdexcept>

namespace synth {

namespace {

// The month's time-rate pay of an employee without piece work: a fixed salary between 12 000 and
// 30 000 by the employee's key, so that every run gives the same figures.
Money salaryOf(int idn) { return Money::fromRoubles(12000 + (qint64(idn) * 7919 % 180) * 100); }

// Time-rate pay is set only when there is no piece-rate pay. The bonus (10 % of the pay) goes only
// to months 3, 6, 9 and 12. The advance is 40 % of the pay, rounded to whole roubles with halves
// to even.
void typeDemoAmounts(SalaryCard& c, CardSources& s, int idn, int month) {
    if (c.Sdelno.isZero())
        c.Povrem = salaryOf(idn);
    if (month % 3 == 0)
        c.Prem_Proch = card::kopecks((c.Sdelno + c.Povrem).percent(10));
    c.Pol_kassa_avans = (c.Sdelno + c.Povrem).percent(40).rounded(Money::Step::Rouble, Money::Halves::ToEven);
    c.Rounded = true;
    // The tax withheld is the tax computed for the month, in whole roubles.
    const CardPreview first = card::recompute(c, s);
    if (first.tax > Money())
        c.Podoh = first.tax.rounded(Money::Step::Rouble, Money::Halves::ToEven);
}

} // namespace

int postMonthlyCards(TDM& dm, int year, const std::function<void(int)>& progress) {
    int cards = 0;
    for (const fb::Row& employer : dm.Temp.fetchAll(QStringLiteral("select idn from rabotodat order by idn")).rows) {
        const int number = int(employer[0].toInt());
        // The column holding this employer's month flags, built from the employer number (rab2 for
        // employer 2).
        const QString months = checkedName(QStringLiteral("rab%1").arg(number));
        const fb::Table people = dm.Temp.fetchAll(
            QStringLiteral("select idn, ") + months + QStringLiteral(" from tabel_rab where god=? order by idn"),
            {year});
        for (const fb::Row& person : people.rows) {
            const int idn = int(person[0].toInt());
            const QString flags = person[1].toString();
            for (int month = 1; month <= 12; ++month) {
                // Character month-1 of the flags is '1' when the employee works that month. A
                // string shorter than the month counts as not working: "001100000000" gives cards
                // for months 3 and 4 only.
                if (flags.size() < month || flags[month - 1] != u'1')
                    continue;
                const CardKey key{idn, year, month, number};
                OpenedCard opened = openSalaryCard(dm, key);
                typeDemoAmounts(opened.card, opened.sources, idn, month);
                const CardPreview preview = card::recompute(opened.card, opened.sources);
                // Any result other than Written stops the whole run with an exception.
                if (postSalaryCard(dm, key, opened.card, preview) != MonthWrite::Written)
                    throw std::runtime_error("the salary card of employee " + std::to_string(idn) + " for month " +
                                             std::to_string(month) + " could not be posted");
                ++cards;
            }
            if (progress)
                progress(cards);
        }
    }
    return cards;
}

} // namespace synth
