// The salary card's arithmetic without a database: the payable amount and its rounding to tens,
// the three automatic bonuses, norm fulfilment, the accrued total, the contribution base of the
// years before and after 2010, and the income rows a posted card writes.
#include "payroll/card/salary_card.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Builds Money from a rouble figure written as a double, so each case's inputs and expectations
// pass through the same conversion and are compared as Money rather than as doubles.
Money rub(double v) { return Money::fromDouble(v); }

} // namespace

TEST(SalaryCardArithmetic, PayableRoundedToTensHalvesToEven) {
    struct Case {
        double payable;
        bool rounded;
        double summaVid, ostPerenos;
    };
    const Case cases[] = {
        {1236.40, true, 1240.00, -3.60}, {1235.00, true, 1240.00, -5.00}, {1245.00, true, 1240.00, 5.00},
        {-14.00, true, -10.00, -4.00},   {1236.40, false, 1236.40, 0.00}, // unticked: all is paid, nothing carried
    };
    for (const Case& c : cases) {
        SalaryCard card;
        // Povrem is set 100 above the case's payable and Prof takes the 100 back, so the
        // expectations hold only if computeTotals subtracts Prof from the accruals.
        card.Povrem = rub(c.payable + 100);
        card.Prof = rub(100);
        // A stale 7.77 shows that computeTotals replaces the remainder rather than adding to it;
        // in the unticked case it must drop to zero.
        card.Ost_perenos = rub(7.77);
        card.Rounded = c.rounded;
        card::computeTotals(card);
        EXPECT_EQ(card.SummaVid, rub(c.summaVid)) << c.payable << ' ' << c.rounded;
        EXPECT_EQ(card.Ost_perenos, rub(c.ostPerenos)) << c.payable << ' ' << c.rounded;
    }
}

// With sickBonusPercent 10 the sick-leave bonus is 10 % of Sdelno (10 000 → 1 000), and any sick
// amount, down to 0.01 of Bl_pr, cancels it. The extra bonus comes only for seamstresses with a
// nonzero divisor and Sdelno of 7 825 or more.
TEST(SalaryCardArithmetic, AutomaticBonuses) {
    struct Case {
        const char* what;
        double sdelno, blPr, blSoc;
        bool seamstresses;
        int divisor;
        bool manual;
        double premBl, premDop;
    };
    const Case cases[] = {
        {"no sick leave earns the bonus", 10000, 0, 0, false, 10, false, 1000, 0},
        {"company-paid sick days cancel it", 10000, 0.01, 0, false, 10, false, 0, 0},
        {"fund-paid sick leave cancels it", 10000, 0, 500, false, 10, false, 0, 0},
        {"seamstresses just below the threshold", 7824.99, 0, 0, true, 10, false, 782.50, 0},
        {"seamstresses at the threshold", 7825.00, 0, 0, true, 10, false, 782.50, 782.50},
        {"another brigade", 9000, 0, 0, false, 10, false, 900, 0},
        {"no bonus group", 9000, 0, 0, true, 0, false, 900, 0},
        {"typed by hand stays", 9000, 0, 0, true, 10, true, 1.11, 2.22},
    };
    for (const Case& c : cases) {
        SalaryCard card;
        card.Sdelno = rub(c.sdelno);
        card.Bl_pr = rub(c.blPr);
        card.BL_soc = rub(c.blSoc);
        // One flag sets all three Check_* fields, so a case is wholly automatic or wholly typed;
        // the prefilled 1.11, 2.22 and 3.33 reveal whether computeAutomaticBonuses overwrote them.
        card.Check_Prem_Boln = card.Check_Dop = card.Check_Prem = c.manual;
        card.Prem_BL = rub(1.11);
        card.Prem_DOP = rub(2.22);
        card.SumPrem = rub(3.33);
        CardSources s;
        s.sickBonusPercent = 10;
        s.seamstresses = c.seamstresses;
        s.extraBonusDivisor = c.divisor;
        s.pieceworkBonus = Money::fromUnits(4444449); // 444.4449 → 444.44
        card::computeAutomaticBonuses(card, s);
        // 7 824.99 × 10 % = 782.499 → 782.50 for the sick-leave bonus; the extra bonus is 0 there.
        EXPECT_EQ(card.Prem_BL, rub(c.premBl)) << c.what;
        EXPECT_EQ(card.Prem_DOP, rub(c.premDop)) << c.what;
        // In every automatic case SumPrem takes pieceworkBonus whatever the sick leave, cut to
        // kopecks as 444.44.
        EXPECT_EQ(card.SumPrem, c.manual ? rub(3.33) : rub(444.44)) << c.what;
    }
}

// The norm is passed as 518 400 (144 × 3600) and comes back as 144 Normohours, so ProcNV is 144 /
// 160 = 90 %. With zero hours ProcNV is left as an empty Money instead of a division.
TEST(SalaryCardArithmetic, NormFulfilment) {
    SalaryCard card;
    card.Hours = rub(160);
    card::computeNormFulfilment(card, Money::fromRoubles(144 * 3600));
    EXPECT_EQ(card.Normohours, rub(144));
    EXPECT_EQ(card.ProcNV, rub(90));
    card.Hours = rub(0);
    card::computeNormFulfilment(card, Money::fromRoubles(144 * 3600));
    EXPECT_EQ(card.ProcNV, Money());
}

TEST(SalaryCardArithmetic, AccruedTotalTakesEveryKind) {
    // Each accrual a different power of two in kopecks, so a missed or doubled kind shows.
    Money SalaryCard::*const accruals[] = {
        &SalaryCard::OstProshMes, &SalaryCard::Sdelno,     &SalaryCard::Povrem,     &SalaryCard::SrSdelno,
        &SalaryCard::Sovmesh,     &SalaryCard::GosOb,      &SalaryCard::KompOtp,    &SalaryCard::Uchen,
        &SalaryCard::UchOtp,      &SalaryCard::DopVih,     &SalaryCard::SumPrem,    &SalaryCard::Bl_pr,
        &SalaryCard::BL_soc,      &SalaryCard::Prem_BL,    &SalaryCard::Prem_Proch, &SalaryCard::Noch,
        &SalaryCard::SverhUr,     &SalaryCard::Prostoy,    &SalaryCard::Otp_tek,    &SalaryCard::Otp_bud,
        &SalaryCard::Vrednost,    &SalaryCard::Probeg,     &SalaryCard::Classnost,  &SalaryCard::Prem1,
        &SalaryCard::Prem2,       &SalaryCard::Prazd_hours, &SalaryCard::Prazd_dni, &SalaryCard::Pos15,
        &SalaryCard::Pos3,        &SalaryCard::Rod,        &SalaryCard::Srok,       &SalaryCard::Vihod,
        &SalaryCard::Mat,         &SalaryCard::Death,      &SalaryCard::Pens,       &SalaryCard::Travm,
        &SalaryCard::Dogovor,     &SalaryCard::Po_dogovoru, &SalaryCard::Prem_DOP,  &SalaryCard::ARENDA_AUTO};
    // Pins the list length: a kind added or removed must change this count, and the largest value,
    // 100 << 39 units, still fits a qint64.
    ASSERT_EQ(std::size(accruals), 40u);
    SalaryCard card;
    qint64 expected = 0;
    for (size_t i = 0; i < std::size(accruals); ++i) {
        // fromUnits counts ten-thousandths (4 444 449 → 444.4449 above), so 100 units are one
        // kopeck and kind i holds 2^i kopecks.
        card.*accruals[i] = Money::fromUnits(qint64(100) << i);
        expected += qint64(100) << i;
    }
    // Payments and deductions are no accruals.
    card.Pol_tek = card.Podoh = card.Ud_Error = Money::fromRoubles(1);
    card::computeTotals(card);
    EXPECT_EQ(card.Vsego_Doh, Money::fromUnits(expected));
    EXPECT_EQ(card.Vsego, card.Vsego_Doh - card.OstProshMes);
    EXPECT_EQ(card.VsegoMonth, card.Vsego);
    EXPECT_EQ(card.Vsego_Vich, Money::fromRoubles(3));
    // The panel mirrors the card's sick pay, leave compensation and extra days off.
    EXPECT_EQ(card.Boln, card.BL_soc);
    EXPECT_EQ(card.Boln2day, card.Bl_pr);
    EXPECT_EQ(card.Komp, card.KompOtp);
    EXPECT_EQ(card.DopVih2, card.DopVih);
}

// Vsego is 20 000 + 500 + 1 000 + 3 000 + 700 + 200 = 25 400. From 2010 the base drops ARENDA_AUTO
// and keeps KompOtp; for 2009 it does the reverse; both drop BL_soc, Bl_pr and Mat. esnGross drops
// only ARENDA_AUTO: 24 900.
TEST(SalaryCardArithmetic, ContributionBaseBeforeAndFrom2010) {
    SalaryCard card;
    card.Povrem = rub(20000);
    card.ARENDA_AUTO = rub(500);
    card.KompOtp = rub(1000);
    card.BL_soc = rub(3000);
    card.Bl_pr = rub(700);
    card.Mat = rub(200);
    card::computeTotals(card); // Vsego 25 400
    EXPECT_EQ(card::contributionBase(card, 2010), rub(25400 - 500 - 3000 - 700 - 200));
    EXPECT_EQ(card::contributionBase(card, 2009), rub(25400 - 1000 - 3000 - 700 - 200));
    EXPECT_EQ(card::esnGross(card), rub(24900));
}

// The tax base is Povrem less the 400 deduction, 29 600. mark103 compares VsegoY plus the month's
// income, before deductions and without ARENDA_AUTO, with 40 000 and turns on only above it, as 30
// 000.01 shows.
TEST(SalaryCardArithmetic, PreviewOfTaxAndTheCode103Mark) {
    SalaryCard card;
    card.Povrem = rub(30000);
    card.deductions[0] = rub(400);
    card.VsegoY = rub(10000);
    CardSources s;
    s.year = 2012;
    s.month = 2;
    // The 1 300 recorded here is what the expected tax subtracts; earlierIncome adds the 10 000 to
    // this month's base.
    s.earlier.add(rub(10000), rub(1300));
    s.earlierIncome = rub(10000);
    const CardPreview p = card::recompute(card, s);
    EXPECT_EQ(p.taxBase, rub(29600));
    // (10 000 + 29 600) × 13 % − 1 300 = 3 848.
    EXPECT_EQ(p.taxText, QStringLiteral("3848"));
    EXPECT_FALSE(p.mark103); // 10 000 + 30 000 is not above 40 000.00; the deduction does not count
    card.Povrem = rub(30000.01);
    EXPECT_TRUE(card::recompute(card, s).mark103);
    // The vehicle-use compensation is no income: neither in the tax base nor in the mark.
    card.Povrem = rub(30000);
    card.ARENDA_AUTO = rub(500);
    const CardPreview withVehicle = card::recompute(card, s);
    EXPECT_EQ(withVehicle.taxBase, rub(29600));
    EXPECT_FALSE(withVehicle.mark103);
    card.ARENDA_AUTO = Money();
    card.Povrem = rub(-10000);
    // A negative month gives a tax text with the rouble suffix, "0 р.", a different format from
    // the bare "3848" above.
    EXPECT_EQ(card::recompute(card, s).taxText, QStringLiteral("0 р."));
}

// Povrem goes to the kIncomePay row; BL_soc and Bl_pr together form one kIncomeSickPay row (3 000
// + 1 000 = 4 000), left out when both are zero and present when only Bl_pr is set.
TEST(SalaryCardArithmetic, IncomeRowsSplitSickPay) {
    struct Case {
        const char* what;
        double blSoc, blPr;
        std::vector<std::pair<QString, double>> rows;
    };
    const Case cases[] = {
        {"fund and company sick pay", 3000, 1000, {{kIncomePay, 20000}, {kIncomeSickPay, 4000}}},
        {"no sick pay", 0, 0, {{kIncomePay, 20000}}},
        {"only company-paid sick days", 0, 1000, {{kIncomePay, 20000}, {kIncomeSickPay, 1000}}},
    };
    for (const Case& c : cases) {
        SalaryCard card;
        card.Povrem = rub(20000);
        card.BL_soc = rub(c.blSoc);
        card.Bl_pr = rub(c.blPr);
        card.Podoh = rub(2600.40);
        card::computeTotals(card);
        const std::vector<card::IncomeRow> rows = card::incomeRows(card);
        ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows[i].code, c.rows[i].first) << c.what;
            EXPECT_EQ(rows[i].income, rub(c.rows[i].second)) << c.what;
            // The whole 2 600.40 withheld sits on the first row; a sick-pay row carries zero
            // withheld.
            EXPECT_EQ(rows[i].withheld, i == 0 ? rub(2600.40) : Money()) << c.what;
        }
    }
}
