#pragma once

// Monthly sums of a few employees written by plain SQL where each year keeps them: ESN rows from
// 2006, per-month tables (esn<year>_<month>_<employer>) up to 2005. Amounts given as fb::Value,
// so that a NULL part can be written.

#include "data/TDM.h"
#include "data/schema.h"

#include <QDate>
#include <QString>

namespace sickfix {

inline void addPerson(TDM& dm, int idn, const QString& fam, const QString& ima, const QString& otch) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, STR_NOMER) values (?, ?, ?, ?, ?)"),
               {idn, fam + QStringLiteral("  "), ima, otch, QStringLiteral("112-233-445 %1").arg(idn, 2, 10, QLatin1Char('0'))});
    });
}

// One month's sums; a default-constructed value is NULL.
struct Month {
    int idn, year, month;
    fb::Value vsego, boln, pos15, pos3, rod, srok, vihod, dopvih, dogovor;
    fb::Value d_b = {}, s_b = {};
    int employer = 1;
    fb::Value base2010 = {}, base2011 = {};
};

inline void addMonth(TDM& dm, const Month& m) {
    if (m.year <= 2005) {
        const QString table =
            schema::ensurePeriodTable(dm, QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), m.year, m.month, m.employer);
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            u.exec(QStringLiteral("insert into ") + table +
                       QStringLiteral(" (IDN, VSEGO, BOLN, POS15, POS3, ROD, SROK, VIHOD, DOPVIH, DOGOVOR, D_B, S_B) "
                                      "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   {m.idn, m.vsego, m.boln, m.pos15, m.pos3, m.rod, m.srok, m.vihod, m.dopvih, m.dogovor, m.d_b, m.s_b});
        });
        return;
    }
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, BOLN, POS15, POS3, ROD, SROK, VIHOD, "
                              "DOPVIH, DOGOVOR, D_B, S_B, OBLAG_PFR2010, OBLAG_PFR2011) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {m.idn, m.year, m.month, m.employer, m.vsego, m.boln, m.pos15, m.pos3, m.rod, m.srok, m.vihod, m.dopvih,
                m.dogovor, m.d_b, m.s_b, m.base2010, m.base2011});
    });
}

} // namespace sickfix
