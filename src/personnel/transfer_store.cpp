/*
 * Reads and writes one person's month string for one employer in TABEL_RAB, using a column named
 * after the employer number and the year given as text.
 */
#include "personnel/transfer_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"

#include <stdexcept>

namespace {

QString monthsColumn(int employer) {
    // Employer numbers below 1 are refused before any SQL is built, for reading and writing alike.
    if (employer < 1)
        throw std::invalid_argument("employer numbers start at 1");
    return checkedName(QStringLiteral("rab%1").arg(employer));
}

} // namespace

QString worksInMonths(TDM& dm, int idn, int year, int employer) {
    const QString column = monthsColumn(employer);
    // The column is made sure of before the read, so a new employer's months read back instead of
    // failing on an unknown column.
    if (!schema::ensureEmployerColumns(dm, employer))
        throw std::runtime_error("cannot add the columns of employer " + std::to_string(employer));
    const QString months =
        dm.Temp
            .scalar(QStringLiteral("select %1 from tabel_rab where idn=? and god=?").arg(column),
                    {idn, QString::number(year)})
            .toString()
            .trimmed();
    dm.Temp.close();
    return months;
}

void setWorksInMonths(UnitOfWork& unit, int idn, int year, int employer, const QString& months) {
    unit.exec(QStringLiteral("update tabel_rab set %1=? where idn=? and god=?").arg(monthsColumn(employer)),
              {months, idn, QString::number(year)});
}
