#include "taxes/esn_forms/esn_forms.h"

#include "reports/form_names.h"

namespace esnforms {

QString cardFileName(const QString& fio, int idn, int year, int month, int employer) {
    return personMonthName(fio, idn, year, month, employer) + QStringLiteral(".ods");
}

QString advanceFileName(int quarter, int year, int employer) {
    return QStringLiteral("ЕСН-%1кв. %2").arg(quarter).arg(year) + employerPart(employer) + QStringLiteral(".ods");
}

Money exemptSum(const CardMonth& m) {
    return m.boln + m.pos15 + m.pos3 + m.rod + m.srok + m.komp + m.vihod + m.mat + m.death + m.travm;
}

std::array<CardCell, 14> cardMonthCells(const CardMonth& m, int strah, int nakop) {
    const Money exempt = exemptSum(m);
    return {{
        {2, m.vsego},                                  // C: total pay
        {3, Money()},                                  // D
        {4, exempt},                                   // E: not owing the tax
        {6, m.vsego - exempt},                         // G: taxable pay
        {13, m.fedB},                                  // N
        {14, m.fcc},                                   // O
        {15, m.ffomc},                                 // P
        {16, m.tfomc},                                 // Q
        {17, m.base},                                  // R: the pension contributions' base
        {18, Money::fromRoubles(strah)},               // S: insurance rate, percent
        {19, Money::fromRoubles(nakop)},               // T: funded rate, percent
        {21, m.s14 + m.s12},                           // V
        {22, m.n2},                                    // W
        // AG: the sick pay from the fund. BOLN holds the fund's part alone; the days the
        // employer pays are a column of their own (BOLN2DAY) and no part of it.
        {32, m.boln},
    }};
}

int ratePercent(Money rate) {
    return int(rate.times(100.0).rounded(Money::Step::Rouble, Money::Halves::AwayFromZero).units() / Money::kScale);
}

QuarterMonths quarterMonths(int quarter) {
    return {3 * quarter - 2, 3 * quarter - 1, 3 * quarter};
}

std::optional<int> parseQuarter(const QString& text) {
    bool ok = false;
    const int q = text.trimmed().toInt(&ok);
    if (!ok || q < 1 || q > 4)
        return std::nullopt;
    return q;
}

AdvanceSheet sumPeriods(const AdvanceYear& months, int quarter) {
    const QuarterMonths q = quarterMonths(quarter);
    AdvanceSheet s;
    const auto add = [&](int period, const AdvanceMonth& m) {
        const size_t p = size_t(period);
        s.olderBase[p] += m.olderBase;
        s.youngerBase[p] += m.youngerBase;
        s.total1[p] += m.total1;
        s.total2[p] += m.total2;
        s.insurance1[p] += m.insurance1;
        s.insurance2[p] += m.insurance2;
        s.funded2[p] += m.funded2;
    };
    for (int m = 1; m <= q.w; ++m) {
        const AdvanceMonth& month = months[size_t(m - 1)];
        add(0, month);
        if (m >= q.x)
            add(1, month);
        if (m == q.x)
            add(2, month);
        if (m == q.y)
            add(3, month);
        if (m == q.w)
            add(4, month);
    }
    return s;
}

Money printedRoubles(Money amount) {
    return amount.rounded(Money::Step::Rouble, Money::Halves::ToEven);
}

} // namespace esnforms
