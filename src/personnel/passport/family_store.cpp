/*
 * Reads and replaces the FAMILY rows of one person, translating between Relative values and table
 * columns.
 */
#include "personnel/passport/family_store.h"

#include "data/TDM.h"
#include "data/fb/value.h"

namespace passport {

namespace {

fb::Value dateValue(const QDate& date) {
    // An invalid QDate, meaning no date, is written as a null value rather than as a date.
    return date.isValid() ? fb::Value(date.startOfDay()) : fb::Value();
}

} // namespace

std::vector<Relative> readRelatives(TDM& dm, int idn) {
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select fio, typ, date_roj, date_end, is_lgot from family where idn=? order by num"),
        {idn});
    dm.Temp.close();
    std::vector<Relative> result;
    for (const fb::Row& r : t.rows)
        result.push_back({r[0].toString().trimmed(), r[1].toString().trimmed(),
                          r[2].isNull() ? QDate() : r[2].toDate(), r[3].isNull() ? QDate() : r[3].toDate(),
                          r[4].toString().trimmed() == u"1"});
    return result;
}

void saveRelatives(UnitOfWork& unit, int idn, const std::vector<Relative>& relatives) {
    unit.exec(QStringLiteral("delete from family where idn=?"), {idn});
    int num = 0;
    for (const Relative& r : relatives) {
        if (r.name.trimmed().isEmpty())
            continue;
        unit.exec(QStringLiteral("insert into family(idn, num, fio, typ, date_roj, date_end, is_lgot) "
                                 "values(?, ?, ?, ?, ?, ?, ?)"),
                  {idn, ++num, r.name.trimmed(), r.kind.trimmed(), dateValue(r.born), dateValue(r.until),
                   r.benefit ? QStringLiteral("1") : QStringLiteral("0")});
    }
}

} // namespace passport
