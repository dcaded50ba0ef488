#include "payroll/card/piecework_card_rules.h"

#include "payroll/card/salary_card.h"

piecework::CardRules salaryCardRules() {
    return {[](Money seconds) {
                SalaryCard c;
                card::computeNormFulfilment(c, seconds);
                return c.Normohours;
            },
            [](Money pay, Money sick, Money social, int percent) {
                SalaryCard c;
                c.Sdelno = pay;
                c.Bl_pr = sick;
                c.BL_soc = social;
                return card::sickLeaveBonus(c, percent);
            }};
}
