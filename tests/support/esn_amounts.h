#pragma once

#include "taxes/esn_card/esn_card.h"
#include "taxes/esn_month_store.h"

// The social-tax card's amounts as the card shows them from the month's stored row.
inline esn::CardAmounts cardAmountsOf(const EsnMonthAmounts& s, const DeductionAmounts& deductions) {
    esn::CardAmounts a;
    a.Vsego = s.Vsego;
    a.Dogovor = s.Dogovor;
    a.Boln = s.Boln;
    a.Boln2day = s.Boln2day;
    a.Pos15 = s.Pos15;
    a.Pos3 = s.Pos3;
    a.Rod = s.Rod;
    a.Srok = s.Srok;
    a.Komp = s.Komp;
    a.DopVih = s.DopVih;
    a.Vihod = s.Vihod;
    a.Mat = s.Mat;
    a.Death = s.Death;
    a.Pens = s.Pens;
    a.Travm = s.Travm;
    a.deductions = deductions;
    return a;
}
