#include "payroll/card/piecework_card_rules.h"

#include "payroll/card/salary_card_store.h"

piecework::CardRules salaryCardRules() {
    return {[](TDM& dm, UnitOfWork& u, int idn, int year, int month, int employer, bool clearBonusPercent,
               QString& trace) {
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
        case RepostedCard::Outcome::ChangedElsewhere:
            break;
        }
        return piecework::CardRepost::ChangedElsewhere;
    }};
}
