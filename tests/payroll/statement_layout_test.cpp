// Where the statements put their rows: the full statement's one page break and the totals that
// count the employees only, the pay sheet's block grown for an employee with more lines than it
// holds, the timesheet's tallies and the groups of the grouping.
#include "payroll/statements/statement_layout.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace statements;

namespace {

// Amounts are written as text, such as "115.05", and turned into Money by Money::fromText.
Money rub(const char* text) { return Money::fromText(QString::fromUtf8(text)); }

// Fills a card's two maps from key and amount pairs: the first list goes to card, the second to
// esn. A card given no second list has no esn amounts at all.
StatementCard cardWith(std::initializer_list<std::pair<const char*, const char*>> amounts,
                       std::initializer_list<std::pair<const char*, const char*>> esn = {}) {
    StatementCard c;
    for (const auto& [k, v] : amounts)
        c.card.insert(QString::fromLatin1(k), rub(v));
    for (const auto& [k, v] : esn)
        c.esn.insert(QString::fromLatin1(k), rub(v));
    return c;
}

// Rows are zero-based while the range text is one-based, so row 6 prints as H7. The total row is
// one past the last employee, or 6 with none. With 53 employees, rows 6..57 fill the first page
// and the break sits at 59. The 53rd employee then lands on row 62, shown as H63, and any later
// employees continue on that page.
TEST(StatementLayout, OnePageBreakAfterTheFiftySecondWhenMoreFollow) {
    struct Case {
        int employees;
        int breakRow;
        int totalRow;
        int lastRow;
        const char* ranges;
    } cases[] = {
        {0, -1, 6, -1, ""},
        {1, -1, 7, 6, "H7:H7"},
        {52, -1, 58, 57, "H7:H58"}, // exactly one page: no break, totals on it
        {53, 59, 63, 62, "H7:H58;H63:H63"},
        {60, 59, 70, 69, "H7:H58;H63:H70"},
        {200, 59, 210, 209, "H7:H58;H63:H210"}, // never a second break
    };
    for (const Case& c : cases) {
        const StatementLayout l = statementLayout(c.employees);
        EXPECT_EQ(l.breakRow, c.breakRow) << c.employees;
        EXPECT_EQ(l.totalRow, c.totalRow) << c.employees;
        // An empty rows vector is turned into -1 so that the table can give one figure for the
        // no-employee case.
        EXPECT_EQ(l.rows.empty() ? -1 : l.rows.back(), c.lastRow) << c.employees;
        // employeeRanges joins the spans of each page with ';' in the given column and gives an
        // empty string without employees.
        EXPECT_EQ(l.employeeRanges(QStringLiteral("H")), QString::fromLatin1(c.ranges)) << c.employees;
    }
}

// Sums on this card: Z = 40 + 60 = 100, AC = 10 + 5 = 15 since no DEATH is given, and AT = 300 +
// 115.05 = 415.05.
TEST(StatementLayout, ToPayIsWhatTheCardPaysBesideTheRemainderItCarries) {
    // The card paid 7 810 of 7 814.95 and carries 4.95: "К выдаче" says 7 810 on both
    // statements, never accrued less deducted (7 814.95), which would pay the 4.95 twice.
    const StatementCard c = cardWith({{"OSTPROSHMES", "100"}, {"SDELNO", "9000"}, {"HOURS", "160"}, {"PREM_BL", "300"},
                                      {"DOP_PREM", "200"}, {"PODOH", "1170"}, {"POL_TEK", "300"}, {"AVANS", "115.05"},
                                      {"SUMMAVID", "7810"}, {"OST_PERENOS", "4.95"}},
                                     {{"POS15", "40"}, {"POS3", "60"}, {"MAT", "10"}, {"TRAVM", "5"}});
    // Finds the cell written at a zero-based column (BE is 56). It returns a cell with column -1
    // when the statement writes nothing there, which the AM check below relies on.
    const auto at = [](const std::vector<StatementCell>& cells, int column) {
        for (const StatementCell& s : cells)
            if (s.column == column)
                return s;
        return StatementCell{-1, {}, {}};
    };
    // Card row index 6 shows up as row 7 in the formulas. The flag picks PREM_BL (300) for Y when
    // true and DOP_PREM (200) when false.
    const std::vector<StatementCell> full = statementCells(c, 6, true);
    EXPECT_EQ(at(full, 56).amount, rub("7810"));  // BE "К выдаче"
    // An empty formula means the amount is written as a value rather than computed from the row.
    EXPECT_TRUE(at(full, 56).formula.isEmpty());
    EXPECT_EQ(at(full, 57).amount, rub("4.95"));  // BF carried
    EXPECT_EQ(at(full, 25).amount, rub("100"));   // Z: pos15 + pos3
    EXPECT_EQ(at(full, 28).amount, rub("15"));    // AC: mat + death + travm
    EXPECT_EQ(at(full, 45).amount, rub("415.05")); // AT: pol_tek + avans
    EXPECT_EQ(at(full, 24).amount, rub("300"));   // Y: the no-sick-leave bonus
    EXPECT_EQ(at(statementCells(c, 6, false), 24).amount, rub("200")); // or the 10 % bonus
    EXPECT_EQ(at(full, 43).formula, QStringLiteral("=SUM(I7:AQ7)-K7"));
    EXPECT_EQ(at(full, 38).column, -1); // AM stays as the template has it

    // The health statement holds the same amount to pay and the same carried remainder, but at AW
    // (48) and AX (49) instead of BE and BF.
    const std::vector<StatementCell> health = healthCells(c, 6);
    EXPECT_EQ(at(health, 48).amount, rub("7810")); // AW "К выдаче"
    EXPECT_TRUE(at(health, 48).formula.isEmpty());
    EXPECT_EQ(at(health, 49).amount, rub("4.95"));
}

// Row index 9 becomes spreadsheet row 10. Column 37 sums I..AK and takes off J, L, M and U.
TEST(StatementLayout, HealthAccrualsLeaveOutNormHoursHoursAndPercentages) {
    const StatementCard c = cardWith({{"SDELNO", "1000"}, {"NORMOHOURS", "150"}});
    for (const StatementCell& s : healthCells(c, 9))
        if (s.column == 37) {
            EXPECT_EQ(s.formula, QStringLiteral("=SUM(I10:AK10)-J10-L10-M10-U10"));
        }
}

// An ordinary block is 18 rows tall, as the tops 39, 57 and 75 show. Twelve accrual lines need 2
// extra rows and seven deduction lines need 1, so block 0 is 20 tall and block 1 is 19 tall. Their
// tops come out as 0, 20 and 39. Only the seventh block, at 111, starts a new page.
TEST(PaySheetLayout, ABlockGrowsForMoreLinesThanItHoldsAndTheNextMovesDown) {
    const StatementCard plain = cardWith({{"SDELNO", "1"}, {"PODOH", "1"}});
    StatementCard manyAccruals;
    for (const char* k : {"SDELNO", "POVREM", "SRSDELNO", "SOVMESH", "GOSOB", "KOMPOTP", "UCHEN", "UCHOTP", "DOPVIH",
                          "SUMPREM", "NOCH", "SVERHUR"})
        manyAccruals.card.insert(QString::fromLatin1(k), rub("10"));
    StatementCard manyDeductions;
    for (const char* k : {"POL_TEK", "AVANS", "PODOH", "PROF", "ISP_DOK", "PROCH1", "PROCH2"})
        manyDeductions.card.insert(QString::fromLatin1(k), rub("1"));
    // These checks pin the line counts, so the extra rows below follow from 12 and 7 lines rather
    // than from the card's keys.
    ASSERT_EQ(accrualLines(manyAccruals).size(), 12u);
    ASSERT_EQ(deductionLines(manyDeductions).size(), 7u);

    const std::vector<StatementCard> cards{manyAccruals, manyDeductions, plain, plain, plain, plain, plain};
    const std::vector<PaySheetBlock> b = paySheetBlocks(cards);
    const int tops[] = {0, 20, 39, 57, 75, 93, 111};
    for (size_t k = 0; k < b.size(); ++k) {
        EXPECT_EQ(b[k].top, tops[k]) << k;
        EXPECT_EQ(b[k].pageBreakBefore, k == 6) << k;
    }
    EXPECT_EQ(b[0].extraRows, 2);
    // Accrual lines start at row 7 of a block. Twelve of them end at row 18, and the sum sits
    // right after them at row 19.
    EXPECT_EQ(b[0].lastAccrualLineRow() - 7 + 1, 12); // every line inside the summed rows
    EXPECT_EQ(b[0].accrualSumRow(), 19);
    EXPECT_EQ(b[1].extraRows, 1);
    // For block 1, lines start at 20 + 7 = 27, seven of them end at 33, and the sum is at 34.
    EXPECT_EQ(b[1].lastDeductionLineRow() - (20 + 7) + 1, 7);
    EXPECT_EQ(b[1].deductionSumRow(), 34);
    EXPECT_EQ(b[2].extraRows, 0);
}

// Thirty-five accrual lines take 25 extra rows. The ten deduction lines must fit inside that same
// grown block, with their sum above the accrual sum.
TEST(PaySheetLayout, EveryKindAtOnceGrowsTheBlockToHoldThemAll) {
    StatementCard all;
    for (const char* k : {"SDELNO", "POVREM", "SRSDELNO", "SOVMESH", "GOSOB", "KOMPOTP", "UCHEN", "UCHOTP", "DOPVIH",
                          "SUMPREM", "BL_PR", "PREM_BL", "PREM_PROCH", "NOCH", "SVERHUR", "PROSTOY", "OTP_TEK",
                          "OTP_BUD", "VREDNOST", "PROBEG", "CLASSNOST", "PRAZD_HOURS", "PRAZD_DNI", "PREM1", "PREM2",
                          "PO_DOGOVORU", "DOP_PREM", "ISP_AUTO", "POL_TEK", "AVANS", "PODOH", "PROF", "ISP_DOK",
                          "PROCH1", "PROCH2", "POL_KASSA", "POL_KASSA_AVANS", "UD_ERROR"})
        all.card.insert(QString::fromLatin1(k), rub("1"));
    for (const char* k : {"POS15", "ROD", "SROK", "VIHOD", "MAT", "DEATH", "PENS"})
        all.esn.insert(QString::fromLatin1(k), rub("1"));
    ASSERT_EQ(accrualLines(all).size(), 35u);
    ASSERT_EQ(deductionLines(all).size(), 10u);
    const PaySheetBlock b = paySheetBlocks({all, all})[0];
    EXPECT_EQ(b.extraRows, 25);
    EXPECT_EQ(b.lastAccrualLineRow() - kSheetLineTop + 1, 35);
    EXPECT_GE(b.lastDeductionLineRow() - kSheetLineTop + 1, 10);
    EXPECT_LT(b.lastDeductionLineRow(), b.deductionSumRow());
    EXPECT_LT(b.deductionSumRow(), b.accrualSumRow());
    // The first block's top is 0, so the second block's top is exactly the first block's height.
    EXPECT_EQ(paySheetBlocks({all, all})[1].top, b.height());
}

// BL_PR 1 and BL_SOC 2 share one "Болн. листы" line of 3, and NOCH at 0 makes no line. SDELNO
// comes before POVREM whatever order the card was filled in, and PENS from esn adds its own line.
TEST(PaySheetLayout, OnlyAmountsOtherThanZeroMakeLinesInTheSheetsOrder) {
    const StatementCard c = cardWith({{"POVREM", "5"}, {"SDELNO", "7"}, {"BL_PR", "1"}, {"BL_SOC", "2"}, {"NOCH", "0"}},
                                     {{"PENS", "3"}});
    const std::vector<PayLine> lines = accrualLines(c);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].name, QStringLiteral("Сдельно"));
    EXPECT_EQ(lines[1].name, QStringLiteral("Повременно"));
    EXPECT_EQ(lines[2].name, QStringLiteral("Болн. листы"));
    EXPECT_EQ(lines[2].amount, rub("3"));
    EXPECT_EQ(lines[3].name, QStringLiteral("Пособие по выходу на пенсию"));
    EXPECT_TRUE(deductionLines(c).empty());
}

// The first half covers days 1..15: days 1, 2 and 15 have hours (8 + 8 + 4 = 20), while day 3 has
// none. The second half counts only day 16 (6 hours). "worked" counts the Я, Ц and С symbols even
// at 0 hours, so it is 5.
TEST(TimesheetTally, ZeroHoursShowTheSymbolButCountNoDay) {
    const std::vector<TimesheetEntry> entries{
        {1, QStringLiteral("Я"), 8}, {2, QStringLiteral("Я"), 8},  {3, QStringLiteral("В"), 0},
        {15, QStringLiteral("Ц"), 4}, {16, QStringLiteral("С"), 6}, {17, QStringLiteral("Б"), 0},
        {20, QStringLiteral("Я"), 0}};
    const TimesheetTally t = tallyTimesheet(entries);
    EXPECT_EQ(t.days1, 3);
    EXPECT_EQ(t.hours1, 20);
    EXPECT_EQ(t.days2, 1);
    EXPECT_EQ(t.hours2, 6);
    EXPECT_EQ(t.worked, 5); // Я, Я, Ц, С and the Я of 0 hours
    EXPECT_EQ(t.workedHours, 26);
    EXPECT_EQ(t.hoursYa, 16);
    EXPECT_EQ(t.hoursTs, 4);
    EXPECT_EQ(t.hoursS, 6);
    EXPECT_EQ(t.bySymbol.at(QStringLiteral("В")), 1);
    EXPECT_EQ(t.notWorked, 2); // В and Б
    // Days 1..15 sit at day + 3, and days 16..31 at day + 5, which leaves columns 19 and 20
    // between the halves.
    EXPECT_EQ(timesheetDayColumn(1), 4);
    EXPECT_EQ(timesheetDayColumn(15), 18);
    EXPECT_EQ(timesheetDayColumn(16), 21);
    EXPECT_EQ(timesheetDayColumn(31), 36);
}

TEST(TimesheetTally, ADayOfSeveralEntriesCountsOnceAndItsHoursOnce) {
    // Entries kept before a day held one kind of time: a vacation beside 8 hours of presence made
    // two days and 16 hours; day work beside overtime is one day of 10 hours.
    const std::vector<TimesheetEntry> entries{{5, QStringLiteral("Я"), 8},  {5, QStringLiteral("О"), 8},
                                              {6, QStringLiteral("Я"), 8},  {6, QStringLiteral("С"), 2},
                                              {7, QStringLiteral("О"), 8},  {7, QStringLiteral("Б"), 8},
                                              {20, QStringLiteral("Я"), 8}, {20, QStringLiteral("Я"), 8}};
    // Day 5 (Я8, О8) gives 8 hours, not 16. Day 6 (Я8, С2) gives 10, and day 7 (О8, Б8) gives 8.
    // Day 20's two Я entries count as one Я.
    const TimesheetTally t = tallyTimesheet(entries);
    EXPECT_EQ(t.days1, 3);
    EXPECT_EQ(t.hours1, 8 + 10 + 8);
    EXPECT_EQ(t.days2, 1);
    EXPECT_EQ(t.worked, 3); // days 5, 6 and 20
    EXPECT_EQ(t.bySymbol.at(QStringLiteral("Я")), 3);
    EXPECT_EQ(t.bySymbol.at(QStringLiteral("О")), 2);
    EXPECT_EQ(t.notWorked, 3); // "О" on two days, "Б" on one

    // A pay sheet's days worked are these; the card's own figure only without any timesheet entry.
    StatementCard card;
    // Entries take precedence: with them the worked days come from the tally, even when rabDays is
    // 0. rabDays is used only when the entry list is empty, and a month of sick leave alone gives
    // 0 rather than 19.
    card.rabDays = 0;
    EXPECT_EQ(paySheetWorkedDays(card, entries), 3);
    card.rabDays = 19;
    EXPECT_EQ(paySheetWorkedDays(card, {}), 19);
    EXPECT_EQ(paySheetWorkedDays(card, {{3, QStringLiteral("Б"), 8}}), 0) << "a month of sick leave worked no day";
}

// Group "02" adds A and Г: a gross of 100 + 30 = 130, and fss from the tenth field, 3 + 1 = 4.
// Groups come out sorted by name, and the employee with an empty group goes last as kNoGroup, even
// though it was listed second. The sheet name swaps '/' and ':' for '_'.
TEST(Grouping, EmployeesWithoutAGroupMakeTheirOwnGroupLast) {
    GroupingRow a{1, "А", "", "", QStringLiteral("02"), rub("100"), rub("10"), rub("1"), rub("2"), rub("3"), rub("4"), rub("100")};
    GroupingRow b{2, "Б", "", "", QString(), rub("50"), {}, {}, {}, {}, {}, {}};
    GroupingRow c{3, "В", "", "", QStringLiteral("01"), rub("70"), {}, {}, {}, {}, {}, {}};
    GroupingRow d{4, "Г", "", "", QStringLiteral("02"), rub("30"), {}, {}, {}, rub("1"), {}, {}};
    const std::vector<GroupTotals> g = groupRows({a, b, c, d});
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[0].name, QStringLiteral("01"));
    EXPECT_EQ(g[1].name, QStringLiteral("02"));
    EXPECT_EQ(g[1].gross, rub("130"));
    EXPECT_EQ(g[1].fss, rub("4"));
    EXPECT_EQ(g[2].name, kNoGroup);
    EXPECT_EQ(g[2].gross, rub("50"));
    EXPECT_EQ(groupSheetName(QStringLiteral("a/b:c")), QStringLiteral("пофамильно-a_b_c"));
}

} // namespace
