#include "demo/month_tables.h"

#include "data/TDM.h"
#include "data/schema.h"

namespace synth {

namespace {

// The columns ESN and the monthly tables share (the tables lack GOD, MES and RABOTODAT).
const QString kColumns = QStringLiteral(
    "idn, vsego, boln, pos15, pos3, rod, srok, komp, vihod, mat, death, pens, s14, s12, n2, s11, n3, fed_b, "
    "ffomc, tfomc, fcc, travm, dogovor, boln2day, dopvih, podoh, fcc_np, s_b, s_o, daysboln, daysnozp, d_b, d_o, "
    "c103, c108, c109, c110, c111, c114, c115, c116, c117, c118, c119, c120, c121, c122, c123, c124, c125");

// The month's contribution base of the years before 2010: the pay less the kinds no contribution
// is due on (sick pay, benefits, compensation for leave among them).
const QString kPensionBase = QStringLiteral(
    "coalesce(vsego,0) - coalesce(boln,0) - coalesce(pos15,0) - coalesce(pos3,0) - coalesce(rod,0) - "
    "coalesce(srok,0) - coalesce(komp,0) - coalesce(vihod,0) - coalesce(mat,0) - coalesce(death,0) - "
    "coalesce(pens,0) - coalesce(travm,0) - coalesce(dopvih,0) - coalesce(boln2day,0)");

} // namespace

int writeMonthTables(TDM& dm, int year) {
    if (year > kLastYearOfMonthTables)
        return 0;
    const fb::Table months = dm.Temp.fetchAll(
        QStringLiteral("select distinct rabotodat, mes from esn where god=? order by rabotodat, mes"), {year});
    int written = 0;
    for (const fb::Row& row : months.rows) {
        const int employer = int(row[0].toInt());
        const int month = int(row[1].toInt());
        const QString table =
            schema::ensurePeriodTable(dm, QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), year, month, employer);
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("delete from ") + table);
            u.exec(QStringLiteral("insert into ") + table + QStringLiteral(" (") + kColumns +
                       QStringLiteral(", oblag_pfr) select ") + kColumns + QStringLiteral(", ") + kPensionBase +
                       QStringLiteral(" from esn where god=? and mes=? and rabotodat=?"),
                   {year, month, employer});
        });
        ++written;
    }
    return written;
}

} // namespace synth
