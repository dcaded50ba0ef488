/*
 * Builds the card rules that the piece-work recalculations call. Each lambda turns their plain
 * arguments into a CardKey, calls the card store and converts the store's result into piecework's
 * own types and outcome codes.
 */
#include "payroll/card/piecework_card_rules.h"

#include "payroll/card/salary_card_store.h"

piecework::CardRules salaryCardRules() {
    piecework::CardRules rules;
    rules.repostCard = [](TDM& dm, UnitOfWork& u, int idn, int year, int month, int employer,
                          bool clearBonusPercent, QString& trace) {
        const RepostedCard r = repostStoredCard(dm, u, {idn, year, month, employer}, {clearBonusPercent});
        trace = r.trace;
        switch (r.outcome) {
        case RepostedCard::Outcome::NoCard:
            return piecework::CardRepost::NoCard;
        case RepostedCard::Outcome::Unchanged:
            return piecework::CardRepost::Unchanged;
        case RepostedCard::Outcome::Written:
            return piecework::CardRepost::Written;
        case RepostedCard::Outcome::NoRates:
            return piecework::CardRepost::NoRates;
        // ChangedElsewhere breaks out to the return after the switch, so every path returns a
        // value; an outcome outside the listed cases also ends up as ChangedElsewhere.
        case RepostedCard::Outcome::ChangedElsewhere:
            break;
        }
        return piecework::CardRepost::ChangedElsewhere;
    };
    rules.laterPostedMonths = [](TDM& dm, int idn, int year, int month, int employer) {
        return laterPostedMonths(dm, {idn, year, month, employer});
    };
    rules.repostLaterMonths = [](TDM& dm, int idn, int year, int month, int employer) {
        const LaterMonthsRepost r = repostLaterMonths(dm, {idn, year, month, employer});
        // complete() and the summary text are worked out here from the store's result, so the
        // recalculation gets a message ready to show.
        return piecework::LaterRepost{r.written, r.unchanged, r.closed, r.complete(), laterMonthsText(r)};
    };
    return rules;
}
