// The timesheet's plain rules: the kind list and its codes, the month summaries, the days the
// calendar may move to and the number of working days a month can have.
#include "payroll/timesheet/timesheet.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

using namespace timesheet;

// kindItem writes the code as two characters, then "| " and the trimmed description, so "Б" gains
// a blank and "ОТ" is followed directly by the bar. itemSymbol reads back just those first two
// characters.
TEST(TimesheetKinds, ListItemStartsWithTheTwoCharacterCode) {
    struct Case {
        QString symbol, description, item, code;
    };
    const Case cases[] = {
        {"Я ", "Явка: работа в дневное время", "Я | Явка: работа в дневное время", "Я "},
        // A code stored without its blank still gives an item that starts with two characters.
        {"Б", "  Больничный  ", "Б | Больничный", "Б "},
        {"ОТ", "Отпуск", "ОТ| Отпуск", "ОТ"},
    };
    for (const Case& c : cases) {
        // The fields are key, symbol, description and tip; the tip plays no part in the item text.
        const QString item = kindItem({1, c.symbol, c.description, kAbsence});
        EXPECT_EQ(item, c.item);
        EXPECT_EQ(itemSymbol(item), c.code);
    }
}

TEST(TimesheetSummary, KindsOfOneTipThatTheMonthHoldsInKeyOrder) {
    const std::vector<DayKind> kinds = {
        {11, "Ц ", "Простой ", kAttendance}, {1, "В ", "Выходной", kAbsence},
        {6, "Я ", "Явка", kAttendance},      {7, "С ", "Сверхурочная", kAttendance},
        {4, "Б ", "Больничный", kAbsence},
    };
    // Totals are {key, days, hours}. Key 99 has no kind and is dropped. Attendance gives key 6
    // before key 11 even though the totals list 11 first, and "Простой " loses its trailing blank.
    // Kinds with no total give no row.
    const std::vector<KindTotal> totals = {{11, 1, 8}, {4, 3, 0}, {6, 2, 16}, {99, 5, 5}};
    EXPECT_EQ(summaryRows(kinds, kAttendance, totals),
              (std::vector<SummaryRow>{{"Явка", 2, 16}, {"Простой", 1, 8}}));
    EXPECT_EQ(summaryRows(kinds, kAbsence, totals), (std::vector<SummaryRow>{{"Больничный", 3, 0}}));
    // With no totals the result is empty, not a row of zeros.
    EXPECT_TRUE(summaryRows(kinds, kAbsence, {}).empty());
}

TEST(TimesheetCalendar, NextDayStaysInsideTheMonth) {
    struct Case {
        QDate from, to;
    };
    // The last day of a month returns itself: 28 February 2011 because that year has no 29th, and
    // 31 December without rolling into the next year.
    const Case cases[] = {
        {{2012, 3, 14}, {2012, 3, 15}}, {{2012, 2, 28}, {2012, 2, 29}}, // leap year
        {{2012, 2, 29}, {2012, 2, 29}}, {{2011, 2, 28}, {2011, 2, 28}}, {{2012, 12, 31}, {2012, 12, 31}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(nextDayInMonth(c.from), c.to) << c.from.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(lastDayOfMonth(2012, 2), QDate(2012, 2, 29));
    EXPECT_EQ(lastDayOfMonth(2011, 2), QDate(2011, 2, 28));
    EXPECT_TRUE(isDayOfMonth(2012, 2, 29));
    EXPECT_FALSE(isDayOfMonth(2011, 2, 29));
    EXPECT_FALSE(isDayOfMonth(2012, 4, 31));
    EXPECT_FALSE(isDayOfMonth(2012, 13, 1));
    // Day and month are zero-padded to two digits and separated by single spaces.
    EXPECT_EQ(chosenDateText(QDate(2012, 3, 5)), QStringLiteral("Выбрано 05 03 2012"));
    // Each part is trimmed and the parts are joined by one space.
    EXPECT_EQ(fullName(" Иванов ", "Иван", " Иванович"), QStringLiteral("Иванов Иван Иванович"));
}

TEST(TimesheetCalendar, WorkingDaysAnswer) {
    struct Case {
        const char* answer;
        int year, month;
        std::optional<int> days;
    };
    // Only a whole number, possibly padded with blanks, from 0 up to the month's length is
    // accepted. That is 31 for January and 29 for February 2012 but 28 for February 2011; anything
    // else gives nullopt.
    const Case cases[] = {
        {"21", 2012, 3, 21},
        {" 20 ", 2012, 3, 20},
        {"0", 2012, 1, 0},
        {"31", 2012, 1, 31},
        {"32", 2012, 1, std::nullopt},
        {"29", 2012, 2, 29},
        {"29", 2011, 2, std::nullopt},
        {"-1", 2012, 3, std::nullopt},
        {"2.5", 2012, 3, std::nullopt},
        {"abc", 2012, 3, std::nullopt},
        {"", 2012, 3, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseWorkingDays(QString::fromUtf8(c.answer), c.year, c.month), c.days)
            << c.answer << " " << c.month << "." << c.year;
}
