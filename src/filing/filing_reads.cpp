/*
 * Helpers the reports share for querying through the scratch query and for converting its day
 * numbers and amounts.
 */
#include "filing/filing_reads.h"

#include "data/TDM.h"

namespace filing {

fb::Table fetch(TDM& dm, const QString& sql, const fb::Params& params) {
    fb::Table t = dm.Temp.fetchAll(sql, params);
    // Closing right after the fetch leaves the scratch query free for the next call.
    dm.Temp.close();
    return t;
}

QString dayNumber(const QString& column) {
    // %1 is replaced in all three places, so a date of 31.10.2011 gives 20111031.
    return QStringLiteral("extract(year from %1)*10000+extract(month from %1)*100+extract(day from %1)")
        .arg(column);
}

QDate dateOfNumber(const fb::Value& v) {
    if (v.isNull())
        return {};
    const qint64 n = v.toInt();
    // 20111031 splits into 2011, 10 and 31.
    return QDate(int(n / 10000), int(n / 100 % 100), int(n % 100));
}

Money money(const fb::Value& v) {
    return v.isNull() ? Money() : Money::fromDouble(v.toDouble());
}

} // namespace filing
