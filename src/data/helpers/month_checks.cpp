#include "data/helpers/month_checks.h"

#include "data/TDM.h"
#include "data/helpers/sql_literals.h"
#include "data/sql_names.h"

bool IsMonthClosed(TDM& dm, const QString& table, int year, int month, int employer) {
    // The table name is one of the program's own words; checkedName keeps it a plain word.
    const QString sql =
        QStringLiteral("select is_revoke from obj_revoke where tabl=\"%1\" and god=%2 and mes=%3 "
                       "and rab=%4")
            .arg(checkedName(table))
            .arg(year)
            .arg(month)
            .arg(employer);
    return dm.Temp2.scalar(sql).toInt() == 1;
}

bool HasSickBonusType(TDM& dm, int month, int year) {
    const QString sql =
        QStringLiteral("select * from spr_type_artikul where naim like \"%б/л%\" and date_end >=") +
        SqlDate(QDate(year, month, 1));
    return !dm.Temp2.fetchAll(sql).rows.empty();
}
