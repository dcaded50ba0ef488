/*
 * Lists, adds and renames an employer's brigades in SPR_BRIG. The list and the name read through
 * TDM's Temp queries, while each write runs as one unit of work. Names are trimmed on both reading
 * and writing.
 */
#include "piecework/brigade_store.h"

#include "data/TDM.h"

namespace piecework {

std::vector<BrigadeRow> employerBrigadeList(TDM& dm, int employer) {
    std::vector<BrigadeRow> out;
    for (const fb::Row& r :
         dm.Temp.fetchAll(QStringLiteral("select idn, nomer, naim from spr_brig where rabotodat=? order by nomer"),
                          {employer})
             .rows)
        out.push_back({int(r[0].toInt()), int(r[1].toInt()), r[2].toString().trimmed()});
    return out;
}

// Both keys are read inside the inserting unit, so they come from the same unit as the insert. A
// blank or all-space name is refused before any unit starts.
std::optional<int> addBrigade(TDM& dm, int employer, const QString& name) {
    if (name.trimmed().isEmpty())
        return std::nullopt;
    int idn = 0;
    const bool ok = dm.runUnit([&](UnitOfWork& u) {
        idn = u.nextKey(QStringLiteral("SPR_BRIG"));
        const int nomer =
            int(u.scalar(QStringLiteral("select max(nomer) from spr_brig where rabotodat=?"), {employer}).toInt()) + 1;
        u.exec(QStringLiteral("insert into spr_brig(idn,nomer,naim,rabotodat) values(?,?,?,?)"),
               {idn, nomer, name.trimmed(), employer});
    });
    return ok ? std::optional<int>(idn) : std::nullopt;
}

bool renameBrigade(TDM& dm, int employer, int idn, const QString& name) {
    if (name.trimmed().isEmpty())
        return false;
    // The employer is part of the condition, so an IDN belonging to another employer updates
    // nothing. The result is then still the unit's outcome.
    return dm.runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update spr_brig set naim=? where idn=? and rabotodat=?"), {name.trimmed(), idn, employer});
    });
}

QString brigadeName(TDM& dm, int employer, int idn) {
    return dm.Temp.scalar(QStringLiteral("select naim from spr_brig where rabotodat=? and idn=?"), {employer, idn})
        .toString()
        .trimmed();
}

} // namespace piecework
