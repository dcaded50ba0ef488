/*
 * Builds and runs the SQL for the personnel pages' writes and reads about one person, one employer
 * and one year. perEmployer and periodTable build the names that change with the employer or year
 * from a stem, and pass them through checkedName before they go into a query text. Every value
 * goes in as a bound parameter. Writes run in a UnitOfWork that the caller supplies. Reads and
 * table preparation go straight to the TDM, and the reads use its Temp query.
 */
#include "personnel/personnel_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"

#include <stdexcept>

namespace {

// Appends the employer number to the stem, so "rab" and 3 give "rab3". A number below 1 throws
// invalid_argument before any SQL is built.
QString perEmployer(const QString& stem, int employer) {
    if (employer < 1)
        throw std::invalid_argument("employer numbers start at 1");
    return checkedName(stem + QString::number(employer));
}

// The stem gets the year, an underscore, then the employer: "staj", year Y and employer 2 give
// "stajY_2".
QString periodTable(const QString& stem, int year, int employer) {
    return perEmployer(stem + QString::number(year) + u'_', employer);
}

} // namespace

// The year is bound as its decimal text, not as a number.
void removeFromYear(UnitOfWork& unit, int idn, int year, int employer) {
    unit.exec(QStringLiteral("update tabel_rab set %1=? where idn=? and god=?")
                  .arg(perEmployer(QStringLiteral("rab"), employer)),
              {QStringLiteral("000000000000"), idn, QString::number(year)});
}

void lockAfterDismissal(UnitOfWork& unit, int idn, int year, int employer) {
    // The delete runs first, and that is what makes a second lock replace the row instead of
    // adding one. Both statements run in the caller's unit.
    unlockAfterDismissal(unit, idn, year, employer);
    unit.exec(QStringLiteral("insert into uvoleny(idn, rab, god) values(?, ?, ?)"), {idn, employer, year});
}

void unlockAfterDismissal(UnitOfWork& unit, int idn, int year, int employer) {
    unit.exec(QStringLiteral("delete from uvoleny where idn=? and rab=? and god=?"), {idn, employer, year});
}

void prepareWorkPeriods(TDM& dm, int year, int employer) {
    schema::ensurePeriodTable(dm, QStringLiteral("STAJ{YEAR}_{EMPLOYER}"), year, 0, employer);
}

bool hasWorkPeriod(TDM& dm, int idn, int year, int employer) {
    // Only whether any row comes back matters. Temp is closed once the rows are taken.
    const bool found = !dm.Temp
                            .fetchAll(QStringLiteral("select idn from %1 where idn=?")
                                          .arg(periodTable(QStringLiteral("staj"), year, employer)),
                                      {idn})
                            .rows.empty();
    dm.Temp.close();
    return found;
}

void declareStandardPeriod(UnitOfWork& unit, int idn, int year, int employer) {
    unit.exec(QStringLiteral("insert into %1(idn, date_begin, date_end) values(?, ?, ?)")
                  .arg(periodTable(QStringLiteral("staj"), year, employer)),
              {idn, QDate(year, 1, 1), QDate(year, 12, 31)});
}

void prepareTaxRecords(TDM& dm, int year, int employer) {
    schema::ensurePeriodTable(dm, QStringLiteral("GNI{YEAR}_{EMPLOYER}"), year, 0, employer);
}

void copyAddressToTaxRecord(UnitOfWork& unit, int idn, int year, int employer, const QString& address) {
    // Only this idn's row is updated. When the tax table has no row for the person, the update
    // changes nothing.
    unit.exec(QStringLiteral("update %1 set ADRMZH=? where idn=?")
                  .arg(periodTable(QStringLiteral("gni"), year, employer)),
              {address, idn});
}

std::vector<Brigade> employerBrigades(TDM& dm, int employer) {
    // Ties on nomer are ordered by idn. Columns map by position: idn, nomer, then the trimmed
    // naim.
    const fb::Table t = dm.Temp.fetchAll(
        QStringLiteral("select idn, nomer, naim from spr_brig where rabotodat=? order by nomer, idn"),
        {employer});
    std::vector<Brigade> result;
    for (const fb::Row& row : t.rows)
        result.push_back({int(row[0].toInt()), int(row[1].toInt()), row[2].toString().trimmed()});
    return result;
}

void assignBrigade(UnitOfWork& unit, int idn, int employer, int brigade) {
    // Because the column name carries the employer number, one PERSONAL row holds a separate
    // brigade for each employer.
    unit.exec(QStringLiteral("update personal set %1=? where idn=?")
                  .arg(perEmployer(QStringLiteral("brigada"), employer)),
              {brigade, idn});
}
