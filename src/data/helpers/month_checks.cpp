/*
 * Reads a table month's closing flag, either through the data module's Temp2 query or inside a
 * unit of work. Writes are wrapped so that the check and the write share one unit.
 */
#include "data/helpers/month_checks.h"

#include "data/TDM.h"
#include "data/helpers/sql_literals.h"
#include "data/sql_names.h"

namespace {

// Double quotes make a string literal in dialect 1; the numbers are written straight into the
// text.
QString closingSql(const QString& table, int year, int month, int employer) {
    // The table name is one of the program's own words; checkedName keeps it a plain word.
    return QStringLiteral("select is_revoke from obj_revoke where tabl=\"%1\" and god=%2 and mes=%3 "
                          "and rab=%4")
        .arg(checkedName(table))
        .arg(year)
        .arg(month)
        .arg(employer);
}

} // namespace

bool IsMonthClosed(TDM& dm, const QString& table, int year, int month, int employer) {
    // A missing OBJ_REVOKE row gives NULL, which converts to 0, so the month counts as open.
    return dm.Temp2.scalar(closingSql(table, year, month, employer)).toInt() == 1;
}

bool IsMonthClosed(UnitOfWork& unit, const QString& table, int year, int month, int employer) {
    // Every write runs this first: one text for all months, kept prepared.
    return unit.scalarKept(QStringLiteral(
                               "select is_revoke from obj_revoke where tabl=? and god=? and mes=? and rab=?"),
                           {table, year, month, employer})
               .toInt() == 1;
}

MonthWrite writeUnlessClosed(TDM& dm, const ClosableMonth& m, const TDM::Work& write,
                             const QString& failureText) {
    bool closed = false;
    const bool ok = dm.runUnit(
        [&](UnitOfWork& u) {
            closed = IsMonthClosed(u, m.table, m.year, m.month, m.employer);
            if (!closed)
                write(u);
        },
        failureText);
    // A failed unit reports Failed even if the month read as closed; only a successful unit
    // reports MonthClosed or Written.
    return !ok ? MonthWrite::Failed : closed ? MonthWrite::MonthClosed : MonthWrite::Written;
}

bool HasSickBonusType(TDM& dm, int month, int year) {
    const QString sql =
        QStringLiteral("select * from spr_type_artikul where naim like \"%б/л%\" and date_end >=") +
        SqlDate(QDate(year, month, 1));
    // A bonus type counts while its end date is on or after the first day of the month.
    return !dm.Temp2.fetchAll(sql).rows.empty();
}
