// Piece counts typed into the production grid and the pay they earn at a rate typed into an
// article's money box: what is accepted reads back from its text, and the pay of any accepted
// count at any accepted rate is computed without overflow.
#include "fuzz_check.h"
#include "piecework/piece_rules.h"

#include <QStringList>

#include <cmath>
#include <cstring>
#include <stdexcept>

using piecework::MilliPieces;

namespace {

constexpr MilliPieces kMostPieces = 999'999'999'999; // nine digits and three decimals
constexpr qint64 kMostRateUnits = 99'999'999'999'999; // ten digits of roubles and two decimals

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::typed(data, size);
    const std::optional<MilliPieces> pieces = piecework::parsePieces(text);
    if (pieces) {
        FUZZ_CHECK(*pieces >= 0 && *pieces <= kMostPieces, "count out of range: " + text);
        for (QChar c : text.trimmed())
            FUZZ_CHECK((c >= u'0' && c <= u'9') || c == u'.' || c == u',', "accepted a character: " + text);
        const QString shown = piecework::piecesText(*pieces);
        FUZZ_CHECK(piecework::parsePieces(shown) == pieces, "shown count reads back as another: " + shown);
        FUZZ_CHECK(piecework::milliPieces(piecework::storedPieces(*pieces)) == *pieces, "stored count: " + shown);
    }

    // A count of a month (31 days of the most a day takes) at a rate the box takes, either sign.
    if (size >= 16) {
        qint64 rate = 0, count = 0;
        std::memcpy(&rate, data, 8);
        std::memcpy(&count, data + 8, 8);
        rate %= kMostRateUnits + 1;
        count %= 31 * kMostPieces + 1;
        // The exact pay in roubles, near enough to tell a refusal from an overflow.
        const long double exact = static_cast<long double>(rate) * static_cast<long double>(count) / 1e7L;
        try {
            const Money pay = piecework::pieceRatePay(Money::fromUnits(rate), count);
            FUZZ_CHECK(pay.units() % 100 == 0, "pay not in kopecks");
            FUZZ_CHECK(std::fabs(static_cast<long double>(pay.units()) / 1e4L - exact) <= 0.005L + std::fabs(exact) * 1e-15L,
                       QStringLiteral("pay %1 of %2 x %3").arg(pay.toString()).arg(rate).arg(count));
        } catch (const std::overflow_error&) {
            FUZZ_CHECK(std::fabs(exact) > 9.2e14L, QStringLiteral("pay of %1 x %2 refused").arg(rate).arg(count));
        }
        FUZZ_CHECK(piecework::wholePieces(count) * 1000 - count <= 500 && count - piecework::wholePieces(count) * 1000 <= 500,
                   "whole pieces more than half a piece off");
    }

    // The article list's item text names the article it was made for, whatever its name says.
    const int idn = size >= 4 ? int(quint32(data[0]) | quint32(data[1]) << 8 | quint32(data[2]) << 16 | quint32(data[3]) << 24) : 7;
    const QString item = piecework::articleItemText(idn, text, text, Money::fromUnits(12345));
    FUZZ_CHECK(piecework::articleOfItem(item) == idn, "item text of another article: " + item);
    return 0;
}
