/*
 * Reads the people of the year's register for the 2003 DBF file with one query that joins the
 * register to the employer's person table, then turns each result row into a Register2003Row. The
 * table and column names are built from the year and employer and passed through checkedName,
 * because they are spliced into the SQL text. The two flag values, "Y" and "X", go in as
 * parameters. The existence checks come before the query, so a missing table or flag column gives
 * an empty list rather than a database error.
 */
#include "filing/ndfl/ndfl2003_store.h"

#include "data/TDM.h"
#include "data/schema.h"
#include "data/sql_names.h"
#include "filing/filing_reads.h"

namespace ndfl {

std::vector<Register2003Row> readRegister2003(TDM& dm, int year, int employer) {
    const QString registerTable = checkedName(QStringLiteral("GNI%1_%2").arg(year).arg(employer));
    const QString people = checkedName(QStringLiteral("PERSONAL%1").arg(employer));
    const QString inYear = checkedName(QStringLiteral("Y%1").arg(year));
    const QString marked = checkedName(QStringLiteral("GNI%1").arg(year));
    if (!schema::tableExists(dm, registerTable) || !schema::tableExists(dm, people) ||
        !schema::columnExists(dm, people, inYear) || !schema::columnExists(dm, people, marked))
        return {};
    // A person whose mark was never set is not marked "X": he is in the report.
    const fb::Table t = filing::fetch(
        dm,
        QStringLiteral(
            "select g.nref, g.innfl, g.statusfl, g.famfl, g.kodudl, g.udlichn, %1, g.adrmzh, g.doxodvid, "
            "g.doxodmes, g.vuchet, g.sgdsumm, g.oblsumm, g.nioblsumm, g.nuoblsumm, g.vozvimns, g.zachsum, "
            "g.dolgnp, g.dolgna, g.vziskimns, g.doximysh, %2 from %3 g join %4 p on p.idn=g.idn "
            "where p.%5=? and (p.%6 is null or p.%6<>?) order by g.nref, g.idn")
            .arg(filing::dayNumber(QStringLiteral("g.daterojd")),
                 filing::dayNumber(QStringLiteral("g.datedok")), registerTable, people, inYear, marked),
        {QStringLiteral("Y"), QStringLiteral("X")});
    std::vector<Register2003Row> rows;
    rows.reserve(t.rows.size());
    // Columns are read by position: 0 to 10 are the person's fields, 11 to 20 are the ten amounts
    // in select-list order, and 21 is the document date. Adding or moving a column in the select
    // means shifting these indexes.
    for (const fb::Row& r : t.rows) {
        Register2003Row row;
        row.nref = int(r[0].toInt());
        row.inn = r[1].toString().trimmed();
        row.statusfl = int(r[2].toInt());
        row.famfl = r[3].toString();
        row.kodudl = int(r[4].toInt());
        row.udlichn = r[5].toString();
        row.daterojd = filing::dateOfNumber(r[6]);
        row.adrmzh = r[7].toString();
        row.doxodvid = r[8].toString();
        row.doxodmes = r[9].toString();
        row.vuchet = r[10].toString();
        // The array follows columns 11 to 20 in the same order (sgdsumm to doximysh), so r[11 + i]
        // lands in the field of the same name.
        Money* amounts[] = {&row.sgdsumm, &row.oblsumm, &row.nioblsumm, &row.nuoblsumm, &row.vozvimns,
                            &row.zachsum, &row.dolgnp,  &row.dolgna,    &row.vziskimns, &row.doximysh};
        for (int i = 0; i < 10; ++i)
            *amounts[i] = filing::money(r[11 + i]);
        row.datedok = filing::dateOfNumber(r[21]);
        rows.push_back(row);
    }
    return rows;
}

} // namespace ndfl
