#include "data/helpers/brigade_list.h"

#include "data/TDM.h"
#include "data/sql_names.h"

QStringList FillBrigadeList(TDM& dm, int year, int employer) {
    QStringList entries{QStringLiteral("Все, # 0")};
    const QString view = checkedName(QStringLiteral("personal_%1_%2").arg(year).arg(employer));
    const fb::Table brigades =
        dm.Temp2.fetchAll(QStringLiteral("select distinct brigada from %1 order by brigada").arg(view));
    for (const fb::Row& row : brigades.rows) {
        if (row[0].isNull())
            continue;
        const fb::Table found = dm.Temp2.fetchAll(
            QStringLiteral("select naim, idn from spr_brig where idn=%1").arg(row[0].toInt()));
        // A number without its brigade row would be an entry without a name: it is left out.
        if (found.rows.empty())
            continue;
        entries << found.rows[0][0].toString() + QStringLiteral(", # ") + found.rows[0][1].toString();
    }
    return entries;
}
