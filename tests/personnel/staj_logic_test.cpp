// The arithmetic of the work-period editor and of the conversion records: no database.
#include "personnel/staj/conversion_records.h"
#include "personnel/staj/period_store.h"
#include "personnel/staj/work_period.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

using namespace staj;

// preferentialService counts months as 21.2 working days and drops whole years. The remainder is
// taken from the full month count, not the remaining one: 320 days are 15 months, 15 × 21.2 = 318,
// leaving 2 days, and the shown months are 15 - 12 = 3.
TEST(StajLogic, WorkingDaysBecomeMonthsBeyondWholeYearsAndDays) {
    const struct {
        int days, months, rest;
    } cases[] = {
        {320, 3, 2},  // 15 months: the year is dropped; 320 - 318
        {0, 0, 0},    {21, 0, 21},  {22, 1, 1}, // 21.2 days make a month: 22 - 21
        {106, 5, 0},  // exactly 5 months, which a binary 21.2 would make 4 months and 21.2 days
        {254, 11, 21}, // 11 months: 233.2 days; 254 - 233
        {255, 0, 1},  // 12 months: 254.4 days; 255 - 254
        {530, 1, 0},  // 25 months
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.days);
        EXPECT_EQ(preferentialService(c.days), (ServiceSpan{c.months, c.rest}));
    }
}

// today is fixed because the 2003 cases end on it. Without a previous end, a period covers the
// named half-year or quarter; with one, it begins the next day. The only 2003 cases shown start on
// 1 January for employer 1 and on 1 September for employer 2.
TEST(StajLogic, NewPeriodDatesFollowTheReportingPeriodAndThePreviousPeriod) {
    const QDate today(2012, 8, 20);
    const struct {
        std::optional<QDate> lastEnd;
        int year, employer;
        const char* period;
        QDate begin, end;
    } cases[] = {
        {std::nullopt, 2012, 1, "1 полугодие", QDate(2012, 1, 1), QDate(2012, 6, 30)},
        {std::nullopt, 2012, 1, "2 полугодие", QDate(2012, 7, 1), QDate(2012, 12, 31)},
        {std::nullopt, 2012, 1, "1 квартал", QDate(2012, 1, 1), QDate(2012, 3, 31)},
        {std::nullopt, 2012, 1, "2 квартал", QDate(2012, 4, 1), QDate(2012, 6, 30)},
        {std::nullopt, 2012, 1, "3 квартал", QDate(2012, 7, 1), QDate(2012, 9, 30)},
        {std::nullopt, 2012, 1, "4 квартал", QDate(2012, 10, 1), QDate(2012, 12, 31)},
        {QDate(2012, 3, 15), 2012, 1, "1 полугодие", QDate(2012, 3, 16), QDate(2012, 6, 30)},
        {QDate(2012, 6, 30), 2012, 2, "2 полугодие", QDate(2012, 7, 1), QDate(2012, 12, 31)},
        {std::nullopt, 2003, 1, "1 квартал", QDate(2003, 1, 1), today},
        {std::nullopt, 2003, 2, "1 квартал", QDate(2003, 9, 1), today},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.period);
        EXPECT_EQ(newPeriodDates(c.lastEnd, c.year, c.employer, QString::fromUtf8(c.period), today),
                  std::make_pair(c.begin, c.end));
    }
}

// Equal dates are accepted. A null end is reported as missing dates rather than as an ordering
// fault.
TEST(StajLogic, APeriodNeedsBothDatesAndAStartNotAfterItsEnd) {
    WorkPeriod p;
    p.begin = QDate(2012, 5, 1);
    p.end = QDate(2012, 4, 30);
    EXPECT_EQ(periodRefusal(p), kStartAfterEnd);
    p.end = p.begin;
    EXPECT_EQ(periodRefusal(p), std::nullopt);
    p.end = QDate();
    EXPECT_EQ(periodRefusal(p), kDatesMissing);
}

// The first call marks March to May of 2002. The second clears January and February, the part of a
// Nov 2001–Feb 2002 period that falls in 2002. The third keeps the input's leading '1', writes '0'
// for the 'x' and for the missing ten positions, and sets December, the only month of that period
// inside 2002.
TEST(StajLogic, PreferentialMonthsOf2002FollowThePeriod) {
    EXPECT_EQ(monthFlagsWithPeriod(QString(), QDate(2002, 3, 10), QDate(2002, 5, 2), true), u"001110000000");
    EXPECT_EQ(monthFlagsWithPeriod(QStringLiteral("111111111111"), QDate(2001, 11, 1), QDate(2002, 2, 1), false),
              u"001111111111");
    EXPECT_EQ(monthFlagsWithPeriod(QStringLiteral("1x"), QDate(2002, 12, 1), QDate(2003, 2, 1), true),
              u"100000000001");
}

TEST(StajLogic, FiledNamesAndPassports) {
    // The name is trimmed, runs of spaces collapse, letters become upper case and the three parts
    // are joined by commas.
    EXPECT_EQ(filedName(QStringLiteral(" Петров  Пётр Петрович ")), u"ПЕТРОВ,ПЁТР,ПЕТРОВИЧ");
    // The two series shapes choose the two passport labels; number and series are joined after a
    // comma.
    EXPECT_EQ(passportText(QStringLiteral("24 01"), QStringLiteral("123456")), u"ПАСПОРТ РФ,24 01 123456");
    EXPECT_EQ(passportText(QStringLiteral("II-ФО"), QStringLiteral("654321")), u"ПАСПОРТ СССР,II-ФО 654321");
}

} // namespace
