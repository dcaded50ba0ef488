/*
 * Computes a salary card's derived figures in memory: norm fulfilment, the three automatic
 * bonuses, the income and deduction totals with optional rounding to tens, and the social-tax
 * preview. recompute runs these steps in that order, because the piece-rate pay and hours feed the
 * bonuses, the bonuses feed the totals, and the totals feed the preview. esnPay maps the card onto
 * the MonthPay that the tax rules share, while changedOnOpening and incomeRows compare or export
 * the computed results.
 */
#include "payroll/card/salary_card.h"

namespace card {

namespace {

constexpr double kIncomeTaxRate = 13.0;

} // namespace

Money kopecks(Money m) { return m.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero); }

void computeNormFulfilment(SalaryCard& card, Money normSeconds) {
    card.Normohours = normSeconds.times(1.0 / 3600.0);
    // ProcNV is the normohours as a percentage of the hours on the card, and 0 without hours. For
    // example, 7200 norm seconds give 2 normohours, and with 4 hours ProcNV is 50.00.
    card.ProcNV = card.Hours > Money() ? kopecks(card.Normohours.times(100.0 / card.Hours.toDouble())) : Money();
}

Money sickLeaveBonus(const SalaryCard& card, int percent) {
    // Sick pay of either kind cancels the sick-leave bonus. Otherwise the bonus is a percentage of
    // the piece-rate pay: 10 % of 20 000.00 gives 2 000.00.
    if (card.Bl_pr > Money() || card.BL_soc > Money())
        return {};
    return kopecks(card.Sdelno.percent(percent));
}

Money extraBonus(Money pieceRatePay, bool seamstresses, int divisor) {
    // The divisor is the group's "percentage" field: P = 10 pays a tenth of the piece-rate pay.
    if (!seamstresses || divisor <= 0 || pieceRatePay < kExtraBonusThreshold)
        return {};
    return kopecks(pieceRatePay.times(1.0 / divisor));
}

void computeAutomaticBonuses(SalaryCard& card, const CardSources& sources) {
    // A ticked box keeps the hand-typed amount, and only unticked bonuses are overwritten. Sdelno
    // must already hold the piece-rate pay, because the other two bonuses read it.
    if (!card.Check_Prem)
        card.SumPrem = kopecks(sources.pieceworkBonus);
    if (!card.Check_Prem_Boln)
        card.Prem_BL = sickLeaveBonus(card, sources.sickBonusPercent);
    if (!card.Check_Dop)
        card.Prem_DOP = extraBonus(card.Sdelno, sources.seamstresses, sources.extraBonusDivisor);
}

void computeTotals(SalaryCard& c) {
    c.Vsego_Doh = c.OstProshMes + c.Sdelno + c.Povrem + c.SrSdelno + c.Sovmesh + c.GosOb + c.KompOtp + c.Uchen +
                  c.UchOtp + c.DopVih + c.SumPrem + c.Bl_pr + c.BL_soc + c.Prem_BL + c.Prem_Proch + c.Noch +
                  c.SverhUr + c.Prostoy + c.Otp_tek + c.Otp_bud + c.Vrednost + c.Probeg + c.Classnost + c.Prem1 +
                  c.Prem2 + c.Prazd_hours + c.Prazd_dni + c.Pos15 + c.Pos3 + c.Rod + c.Srok + c.Vihod + c.Mat +
                  c.Death + c.Pens + c.Travm + c.Dogovor + c.Po_dogovoru + c.Prem_DOP + c.ARENDA_AUTO;
    // Vsego and VsegoMonth leave out the remainder carried in, which Vsego_Doh includes. The
    // mirrors below copy accruals onto the social-tax panel, so panel values loaded from ESN are
    // replaced at each recomputation.
    c.Vsego = c.VsegoMonth = c.Vsego_Doh - c.OstProshMes;
    c.Boln = c.BL_soc;
    c.Boln2day = c.Bl_pr;
    c.Komp = c.KompOtp;
    c.DopVih2 = c.DopVih;

    c.Vsego_Vich = c.Pol_tek + c.Pol_Kassa + c.Avans + c.Podoh + c.Prof + c.Isp_dok + c.Proch1 + c.Proch2 +
                   c.Ostatok + c.Pol_kassa_avans + c.Ud_Error;

    const Money payable = c.Vsego_Doh - c.Vsego_Vich;
    if (c.Rounded) {
        // To whole tens, a half to the even ten; what is not paid out (or paid beyond) is carried.
        c.SummaVid = payable.rounded(Money::Step::TenRoubles, Money::Halves::ToEven);
        c.Ost_perenos = payable - c.SummaVid;
    } else {
        c.SummaVid = payable;
        c.Ost_perenos = Money();
    }
}

// A card saved with rounding on whose payable was already whole tens stores a zero remainder, so
// it reads back as unrounded.
bool savedRounded(const SalaryCard& stored) { return stored.Ost_perenos != Money(); }

QStringList changedOnOpening(const SalaryCard& stored, const SalaryCard& now) {
    static const std::pair<const char*, Money SalaryCard::*> computed[] = {
        {"ProcNV", &SalaryCard::ProcNV},         {"Normohours", &SalaryCard::Normohours},
        {"SumPrem", &SalaryCard::SumPrem},       {"Prem_BL", &SalaryCard::Prem_BL},
        {"Prem_DOP", &SalaryCard::Prem_DOP},     {"Vsego_Doh", &SalaryCard::Vsego_Doh},
        {"VsegoMonth", &SalaryCard::VsegoMonth}, {"Vsego_Vich", &SalaryCard::Vsego_Vich},
        {"SummaVid", &SalaryCard::SummaVid},     {"Ost_perenos", &SalaryCard::Ost_perenos},
    };
    QStringList changed;
    for (const auto& [name, field] : computed)
        if (kopecks(stored.*field) != kopecks(now.*field))
            changed << QString::fromLatin1(name);
    return changed;
}

MonthPay esnPay(const SalaryCard& c) {
    return MonthPay{.Vsego = esnGross(c),
                    .Dogovor = c.Dogovor,
                    .Boln = c.Boln,
                    .Boln2day = c.Boln2day,
                    .Pos15 = c.Pos15,
                    .Pos3 = c.Pos3,
                    .Rod = c.Rod,
                    .Srok = c.Srok,
                    .Komp = c.Komp,
                    .DopVih = c.DopVih2,
                    .Vihod = c.Vihod,
                    .Mat = c.Mat,
                    .Death = c.Death,
                    .Pens = c.Pens,
                    .Travm = c.Travm,
                    .deductions = c.deductions};
}

Money contributionBase(const SalaryCard& c, int year) {
    if (year >= monthpay::kFirstYearOfInsuranceContributions)
        return monthpay::contributionBase(esnPay(c), year);
    return c.Vsego - c.Boln - c.Pos15 - c.Pos3 - c.Rod - c.Srok - c.Vihod - c.Boln2day - c.Mat - c.Death - c.Pens -
           c.Travm - c.DopVih2 - c.Komp;
}

CardPreview computePreview(const SalaryCard& card, const CardSources& sources) {
    CardPreview p;
    p.contributions = ComputeContributions(sources.rates, sources.month, contributionBase(card, sources.year),
                                           card.Dogovor, sources.esnType);
    const Contributions& k = p.contributions;
    p.pensionInsurance = k.S14 + k.S12 + k.S11;
    p.pensionFunded = k.N2 + k.N3;
    // The vehicle-use compensation is no income: the tax base is that of the stored gross.
    const MonthPay pay = esnPay(card);
    p.taxBase = monthpay::incomeTaxBase(pay);
    // The tax is cumulative: it is worked out at 13 % from the earlier months' figures together
    // with this month's base.
    p.tax = yearToDateTax(sources.earlier, kIncomeTaxRate, p.taxBase);
    p.taxText = computedTaxText(p.taxBase, card.VsegoY, p.tax);
    p.mark103 = monthpay::deduction103Marked(sources.earlierIncome, pay);
    return p;
}

CardPreview recompute(SalaryCard& card, const CardSources& sources) {
    computeNormFulfilment(card, sources.normSeconds);
    computeAutomaticBonuses(card, sources);
    computeTotals(card);
    return computePreview(card, sources);
}

Money esnGross(const SalaryCard& card) { return card.Vsego - card.ARENDA_AUTO; }

std::vector<IncomeRow> incomeRows(const SalaryCard& c) {
    std::vector<IncomeRow> rows;
    const MonthPay pay = esnPay(c);
    const Money sickPay = monthpay::sickIncome(pay);
    rows.push_back({kIncomePay, c.Podoh, kopecks(monthpay::payIncome(pay))});
    // Sick pay is income of its own code, whether the fund or the company pays it: a month of only
    // company-paid sick days still has it.
    if (sickPay > Money())
        rows.push_back({kIncomeSickPay, Money(), sickPay});
    return rows;
}

} // namespace card
