// Month flags: twelve "0"/"1" characters as the tables keep them, read and written in one place.
#include "core/month_flags.h"

#include <gtest/gtest.h>

namespace {

TEST(MonthFlags, ValidTextsAreExactlyTwelveZerosAndOnes) {
    for (const char* good : {"000000000000", "111111111111", "010101010101"})
        EXPECT_TRUE(validMonthFlags(QString::fromLatin1(good))) << good;
    // A final line break once passed a pattern check ("$" matches before it) and then failed the
    // twelve-character column.
    for (const char* bad : {"", "00000000000", "0000000000011", "000000000001\n", "000000000001\r\n",
                            "\n000000000001", "00000000000a", "000000000002", "00000000000 "})
        EXPECT_FALSE(validMonthFlags(QString::fromLatin1(bad))) << bad;
    EXPECT_FALSE(validMonthFlags(QStringLiteral("00000000000\u0661"))) << "an Arabic-Indic one";
}

TEST(MonthFlags, ReadAndWritten) {
    std::array<bool, 12> checked{};
    checked[2] = checked[11] = true;
    const QString flags = monthFlagsOf(checked);
    EXPECT_EQ(flags, QStringLiteral("001000000001"));
    for (int m = 1; m <= 12; ++m) {
        EXPECT_EQ(monthFlagged(flags, m), checked[size_t(m - 1)]) << m;
        EXPECT_EQ(monthFlag(flags, m), checked[size_t(m - 1)] ? u'1' : u'0') << m;
    }
    // Outside the text: no flag, not flagged.
    for (int m : {0, 13, -1})
        EXPECT_TRUE(monthFlag(flags, m).isNull()) << m;
    EXPECT_TRUE(monthFlag(QStringLiteral("0010"), 5).isNull());
    EXPECT_FALSE(monthFlagged(QStringLiteral("1000"), 12));
    EXPECT_FALSE(monthFlagged(QStringLiteral("001000000002"), 12)) << "only a 1 flags a month";
}

} // namespace
