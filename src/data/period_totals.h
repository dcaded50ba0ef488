#pragma once

#include "core/money.h"

#include <QString>

#include <vector>

// The totals of the social-tax page ("Суммы ЕСН") for a report period. Field names are those of
// the page's boxes.
struct PeriodTotals {
    // Sums of the month rows of ESN, in the order the aggregate query returns them.
    Money Zp, Boln, Pos15, Pos3, Rod, Srok, Komp, Vihod, Mat, Death, Pens;
    Money s14, s12, nak2, s11, nak3, fed14, FFOMC, TFOMC, FCC, Travm, Boln2day, DopVih, FCC_NPiPS;
    // Bases by age group: born up to 1966 ("1900") and after ("1966").
    Money Baza_1900_vsego, Baza_1900_obl, Baza_1900_vich;
    Money Baza_1966_vsego, Baza_1966_obl, Baza_1966_vich;
    Money ZP_inv, ZP_stol; // pension base of disabled employees and of the canteen's simplified regime
    Money Podoh;           // income tax withheld, from the salary cards

    // Derived from the above.
    Money FCC_vsego, Str, Nak, SumTr, n28, Baza, SumMedStrah, All_vich;
};

// One employee's ESN row of a month for the age-group bases.
struct AgeGroupRow {
    QString typeNalog; // PERSONAL.TYPE_NALOG: "1", "2" born up to 1966, "3" after
    Money pensionBase; // OBLAG_PFR2010 / OBLAG_PFR2011
    Money vsego;
    Money deductions;  // v1 + v2 + v3 of the query
    QString isInvalid; // month flags of the year
    QString uprNalog;
};

// What the database gives for one month: the aggregate sums and Podoh filled in `sums` (the
// derived fields and age-group bases left 0), and the rows for the age-group bases.
struct MonthFigures {
    PeriodTotals sums;
    std::vector<AgeGroupRow> people;
};

// Adds the months up and derives the totals. Before 2010 the compensation for unused leave
// counts among all deductions (`All_vich`); from 2010 it does not.
PeriodTotals totalPeriod(const std::vector<MonthFigures>& months, int year);
