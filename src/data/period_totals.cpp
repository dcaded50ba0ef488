/*
 * Adds up a report period's monthly figures into one set of totals. Each month contributes its
 * plain sums field by field through the member-pointer table. Each employee row adds to the
 * age-group bases and to the disabled or canteen pension bases. The derived fields are computed
 * once, after all months are summed.
 */
#include "data/period_totals.h"

namespace {

// The fields that are plain sums over the months.
constexpr Money PeriodTotals::*kSummed[] = {
    &PeriodTotals::Zp,    &PeriodTotals::Boln,     &PeriodTotals::Pos15,  &PeriodTotals::Pos3,
    &PeriodTotals::Rod,   &PeriodTotals::Srok,     &PeriodTotals::Komp,   &PeriodTotals::Vihod,
    &PeriodTotals::Mat,   &PeriodTotals::Death,    &PeriodTotals::Pens,   &PeriodTotals::s14,
    &PeriodTotals::s12,   &PeriodTotals::nak2,     &PeriodTotals::s11,    &PeriodTotals::nak3,
    &PeriodTotals::fed14, &PeriodTotals::FFOMC,    &PeriodTotals::TFOMC,  &PeriodTotals::FCC,
    &PeriodTotals::Travm, &PeriodTotals::Boln2day, &PeriodTotals::DopVih, &PeriodTotals::FCC_NPiPS,
    &PeriodTotals::Podoh,
};

bool hasFlag(const QString& monthFlags) {
    // A flag string counts when it holds a '1' anywhere, e.g. "000100000000" with one flagged
    // month.
    return monthFlags.contains(u'1');
}

void addAgeGroup(PeriodTotals& t, const AgeGroupRow& row) {
    // A type other than "1", "2" or "3" adds to neither age group, but its flags still count
    // below.
    if (row.typeNalog == u"1" || row.typeNalog == u"2") {
        t.Baza_1900_vsego += row.vsego;
        t.Baza_1900_obl += row.pensionBase;
        t.Baza_1900_vich += row.deductions;
    } else if (row.typeNalog == u"3") {
        t.Baza_1966_vsego += row.vsego;
        t.Baza_1966_obl += row.pensionBase;
        t.Baza_1966_vich += row.deductions;
    }
    if (hasFlag(row.isInvalid))
        t.ZP_inv += row.pensionBase;
    if (hasFlag(row.uprNalog))
        t.ZP_stol += row.pensionBase;
}

} // namespace

PeriodTotals totalPeriod(const std::vector<MonthFigures>& months, int year) {
    PeriodTotals t;
    for (const MonthFigures& month : months) {
        for (Money PeriodTotals::*field : kSummed)
            t.*field += month.sums.*field;
        for (const AgeGroupRow& row : month.people)
            addAgeGroup(t, row);
    }
    // These must follow the loop, since they read finished sums; e.g. s14=10, s12=5, s11=2 give
    // Str=17, and with Nak=3, SumTr=20.
    t.FCC_vsego = t.Boln + t.Pos15 + t.Srok;
    t.Str = t.s14 + t.s12 + t.s11;
    t.Nak = t.nak2 + t.nak3;
    t.SumTr = t.Str + t.Nak;
    t.n28 = t.SumTr + t.fed14;
    t.Baza = t.Baza_1900_obl + t.Baza_1966_obl;
    t.SumMedStrah = t.FFOMC + t.TFOMC;
    t.All_vich = t.Boln + t.Boln2day + t.Pos15 + t.Pos3 + t.Rod + t.Srok + t.Vihod + t.Death + t.Pens +
                 t.Mat + t.Travm + t.DopVih;
    // Until 2010 the compensation for unused leave was exempt like the benefits.
    if (year < 2010)
        t.All_vich += t.Komp;
    return t;
}
