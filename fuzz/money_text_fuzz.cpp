// Amounts as typed or read from text: Money::fromText, and the printing that must read back.
#include "core/money.h"
#include "fuzz_check.h"

#include <cstring>

namespace {

constexpr qint64 kLargestUnits = 999'999'999'999'999'999; // 14 digits of roubles, 4 decimals

bool allowedCharacter(QChar c) {
    return (c >= u'0' && c <= u'9') || c == u'.' || c == u',' || c == u'+' || c == u'-' || c.isSpace();
}

void checkPrintedReadsBack(Money m) {
    for (int decimals : {0, 2, 4}) {
        const Money shown = decimals == 4 ? m
                                          : m.rounded(decimals == 0 ? Money::Step::Rouble : Money::Step::Kopeck,
                                                      Money::Halves::AwayFromZero);
        // 99999999999999.9999 shown in whole roubles has fifteen digits: more than an amount holds.
        if (shown.units() > kLargestUnits || shown.units() < -kLargestUnits)
            continue;
        bool ok = false;
        const QString printed = m.toString(decimals);
        const Money again = Money::fromText(printed, &ok);
        FUZZ_CHECK(ok, "printed amount refused: " + printed);
        if (decimals == 4)
            FUZZ_CHECK(again == m, "printed amount reads back as another: " + printed);
        else
            FUZZ_CHECK(again == shown, "rounded print differs from rounding: " + printed);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::typed(data, size);
    bool ok = false;
    const Money m = Money::fromText(text, &ok);
    if (!ok) {
        FUZZ_CHECK(m.isZero(), "a refused text gives a non-zero amount: " + text);
    } else {
        for (QChar c : text)
            FUZZ_CHECK(allowedCharacter(c), "accepted a character that is not part of an amount: " + text);
        FUZZ_CHECK(m.units() >= -kLargestUnits && m.units() <= kLargestUnits, "accepted amount out of range: " + text);
        checkPrintedReadsBack(m);
    }

    // Any amount in range, however it was computed, prints as text that reads back.
    if (size >= 8) {
        qint64 units = 0;
        std::memcpy(&units, data, sizeof units);
        units %= kLargestUnits + 1;
        checkPrintedReadsBack(Money::fromUnits(units));
    }
    return 0;
}
