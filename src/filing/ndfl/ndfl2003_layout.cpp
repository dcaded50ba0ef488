/*
 * Defines the columns of the 2003 file and reads a row's total income out of its DOXODVID text.
 * The widths here are what identifier() in the export checks values against.
 */
#include "filing/ndfl/ndfl2003_layout.h"

#include <QRegularExpression>

namespace ndfl {

QList<dbf::Field> fields2003() {
    using F = dbf::Field;
    // Every amount field is 15 wide with 2 decimals.
    const auto amount = [](const char* name) { return F::number(QString::fromLatin1(name), 15, 2); };
    return {
        F::number(QStringLiteral("NREF"), 10),
        F::text(QStringLiteral("INNFL"), 12),
        F::number(QStringLiteral("STATUSFL"), 2),
        F::text(QStringLiteral("FAMFL"), 130),
        F::number(QStringLiteral("KODUDL"), 2),
        F::text(QStringLiteral("UDLICHN"), 25),
        F::date(QStringLiteral("DATEROJD")),
        F::text(QStringLiteral("ADRMZH"), 200),
        F::number(QStringLiteral("GRAJD"), 3),
        F::text(QStringLiteral("DOXODVID"), 250),
        F::text(QStringLiteral("DOXODMES"), 250),
        F::text(QStringLiteral("VUCHET"), 250),
        amount("OBSHDOX"),
        amount("SGDSUMM"),
        amount("OBLSUMM"),
        amount("NIOBLSUMM"),
        amount("NUOBLSUMM"),
        amount("NIOBSHSUM"),
        amount("NUOBSHSUM"),
        amount("VOZVIMNS"),
        amount("ZACHSUM"),
        amount("DOLGNP"),
        amount("DOLGNA"),
        amount("VZISKIMNS"),
        amount("DOXIMYSH"),
        F::date(QStringLiteral("DATEDOK")),
    };
}

std::optional<Money> totalIncomeOf(const QString& doxodvid) {
    // A blank text is a total of zero, not a failure.
    if (doxodvid.trimmed().isEmpty())
        return Money();
    static const QRegularExpression amount(QStringLiteral("^\\s*(\\d{1,12})\\.(\\d\\d)"));
    // The first five characters are skipped. The rest, up to two characters past its last point,
    // must be optional blanks, 1 to 12 digits, a point and two digits; anything after that is
    // ignored. A tail of "12345.67" gives 12345 roubles plus 67 times 100 units.
    const QString tail = doxodvid.mid(5);
    const qsizetype point = tail.lastIndexOf(u'.');
    if (point < 0)
        return std::nullopt;
    const QRegularExpressionMatch m = amount.match(tail.mid(0, point + 3));
    // If fewer than two characters follow the point, the cut tail is shorter than point + 3 and
    // the length check fails.
    if (!m.hasMatch() || m.capturedLength(0) != point + 3)
        return std::nullopt;
    return Money::fromRoubles(m.captured(1).toLongLong()) +
           Money::fromUnits(m.captured(2).toLongLong() * 100);
}

} // namespace ndfl
