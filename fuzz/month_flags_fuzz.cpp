// Month-flag texts as the database and the clerk hand them over: the reading of single months and
// the validity check agree with each other, and written flags read back.
#include "core/month_flags.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString flags = fuzz::typed(data, size);
    const bool valid = validMonthFlags(flags);
    if (valid)
        FUZZ_CHECK(flags.size() == 12, "valid flags of another length: " + flags);
    bool allZeroOrOne = flags.size() == 12;
    for (int m = 0; m <= 13; ++m) {
        const QChar flag = monthFlag(flags, m);
        FUZZ_CHECK(monthFlagged(flags, m) == (flag == u'1'), QStringLiteral("month %1 of ").arg(m) + flags);
        if (m < 1 || m > flags.size())
            FUZZ_CHECK(flag.isNull(), QStringLiteral("a flag for month %1 outside ").arg(m) + flags);
        else if (m <= 12)
            allZeroOrOne = allZeroOrOne && (flag == u'0' || flag == u'1');
    }
    FUZZ_CHECK(valid == allZeroOrOne, "validity disagrees with the months: " + flags);

    std::array<bool, 12> checked{};
    for (size_t i = 0; i < 12; ++i)
        checked[i] = i < size && (data[i] & 1);
    const QString written = monthFlagsOf(checked);
    FUZZ_CHECK(validMonthFlags(written), "written flags invalid: " + written);
    for (int m = 1; m <= 12; ++m)
        FUZZ_CHECK(monthFlagged(written, m) == checked[size_t(m - 1)], "written flags read back: " + written);
    return 0;
}
