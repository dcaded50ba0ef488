#pragma once

// A small enterprise for the pension-fund report, written by plain SQL: employer 1 with its codes,
// the persons of 2014 (one paid in every month of the first half-year, one paid only in the
// second, a disabled one with group-3 contributions and 230 sick days in the year, one with a
// malformed insurance number, one without a number, one without an address), their ESN rows and
// work periods; and the persons of 2005 with the per-month tables that format 4 reads.

#include "data/TDM.h"
#include "data/schema.h"

#include <QDate>
#include <QString>

#include <optional>

namespace pfrfix {

struct Person {
    int idn;
    const char* fam;
    const char* ima;
    const char* otch;
    const char* strNomer;
    bool address = true;
    const char* adIndex = "153000";
};

inline void setEmployerCodes(TDM& dm, int idnEsn = 1) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set CODERAION=?, NUMBER=?, IDN_ESN=? where IDN=1"),
               {42, 123456, idnEsn});
    });
}

inline QString addressOf(int idn) {
    return QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,12").arg(idn);
}

// A person of `year` for employer 1 (from 2006 through the year's month flags, up to 2005 through
// PERSONAL's flag of the year).
inline void addPerson(TDM& dm, const Person& p, int year, const char* months = "111111111111") {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into PERSONAL (IDN, FAM, IMA, OTCH, STR_NOMER, POL, DATE_ROJ, DOG_NOM, DOG_VIP, "
                   "Y2005) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.idn, QString::fromUtf8(p.fam), QString::fromUtf8(p.ima), QString::fromUtf8(p.otch),
                QString::fromUtf8(p.strNomer), QStringLiteral("Ж"), QDate(1970, 3, 5).addDays(p.idn),
                QStringLiteral(" Д-%1 ").arg(p.idn), QStringLiteral("ОПЛ"),
                year == 2005 ? QStringLiteral("Y") : QString()});
        if (p.address)
            u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_INDEX, AD_PFR) values (?, ?, ?)"),
                   {p.idn, QString::fromUtf8(p.adIndex), addressOf(p.idn)});
        u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
               {p.idn, QString::number(year), QString::fromLatin1(months)});
        u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD, IS_INVALID) values (?, ?, ?)"),
               {p.idn, year, p.idn == 3 ? QStringLiteral("111111111111") : QStringLiteral("000000000000")});
    });
}

struct Month {
    int idn, month;
    double vsego, s12, s11, n2, n3, base;
    int sick = 0, unpaid = 0;
};

inline void addEsn(TDM& dm, int year, const Month& m) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, S14, S12, S11, N2, N3, DAYSBOLN, "
                   "DAYSNOZP, OBLAG_PFR2011) values (?, ?, ?, 1, ?, 0, ?, ?, ?, ?, ?, ?, ?)"),
               {m.idn, year, m.month, m.vsego, m.s12, m.s11, m.n2, m.n3, m.sick, m.unpaid, m.base});
    });
}

struct Period {
    int idn, nom;
    QDate begin, end;
    const char* osob;
    std::optional<int> itsDop2;
};

inline void addPeriod(TDM& dm, int year, const Period& p) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END, TERR_USL, OSOB_USL, "
                   "ITS_OSN, ITS_DOP1, ITS_DOP2, ITS_DOP3, VIS_OSN, VIS_DOP1, VIS_DOP2, KOD_SPIS) "
                   "values (?, ?, 1, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.idn, year, p.nom, p.begin, p.end, QStringLiteral("РКС "), QString::fromUtf8(p.osob),
                QStringLiteral("СЕЗОН"), 12, p.itsDop2 ? fb::Value(*p.itsDop2) : fb::Value(),
                QStringLiteral(" 3.25 "), QStringLiteral("ЗП80ПД "), 100, fb::Value(),
                QStringLiteral("23200000-19756")});
    });
}

// The persons of 2014 with their months and periods.
inline void addYear2014(TDM& dm) {
    setEmployerCodes(dm);
    addPerson(dm, {1, "Алексеева", "Анна", "Ивановна", "012-345-678 95"}, 2014);
    addPerson(dm, {2, "Борисов", "Борис", "Борисович", "112-233-445 95"}, 2014);
    addPerson(dm, {3, "Васильева", "Вера", "Петровна", "123-456-789 01"}, 2014);
    addPerson(dm, {4, "Григорьев", "Геннадий", "Ильич", "123-456-78 901"}, 2014);
    addPerson(dm, {5, "Дмитриев", "Денис", "Олегович", "N-5"}, 2014);
    addPerson(dm, {6, "Егоров", "Егор", "Егорович", "111-222-333 44", false}, 2014);
    addPerson(dm, {7, "Жуков", "Иван", "Ильич", "111-222-333 45"}, 2013); // another year
    addPerson(dm, {8, "Зайцев", "Олег", "Ильич", "111-222-333 46"}, 2014,
              "000000000000"); // not this employer's
    // Алексеева: six months of the first half-year with halves to round, 45 sick and 29 unpaid days,
    // and July outside it.
    const Month months[] = {
        {1, 1, 30000.00, 4400.00, 0, 1320.00, 0, 27500.50, 20, 0},
        {1, 2, 31000.00, 4500.00, 0, 1350.00, 0, 28000.49, 25, 10},
        {1, 3, 32000.00, 4600.00, 0, 1380.00, 0, 30000.51, 0, 19},
        {1, 4, 20000.00, 3000.00, 0, 900.00, 0, 20000.50},
        {1, 5, 20000.00, 3000.00, 0, 900.00, 0, 19999.50},
        {1, 6, 20000.00, 3000.00, 0, 900.00, 0, 20000.00},
        {1, 7, 50000.00, 9999.00, 0, 9999.00, 0, 50000.00, 3, 0},
        // Борисов: a January row of no pay, pay only in July.
        {2, 1, 0, 0, 0, 0, 0, 0},
        {2, 7, 10000.00, 1600.00, 0, 600.00, 0, 10000.00},
        // Григорьев and Егоров are paid, but left out.
        {4, 1, 9000.00, 1000.00, 0, 100.00, 0, 9000.00},
        {6, 1, 9000.00, 1000.00, 0, 100.00, 0, 9000.00},
    };
    for (const Month& m : months)
        addEsn(dm, 2014, m);
    // Васильева: the group-3 columns, 20 sick days a month and 10 in December: 230 in the year.
    for (int m = 1; m <= 12; ++m)
        addEsn(dm, 2014, {3, m, 15000.00, 0, 1500.00, 0, 300.00, 15000.00, m == 12 ? 10 : 20, 0});
    const Period periods[] = {
        {1, 1, QDate(2014, 1, 1), QDate(2014, 2, 14), "ЗП12Б", 5}, // 45 days
        {1, 2, QDate(2014, 2, 15), QDate(2014, 6, 30), "ЗП12Г ", std::nullopt},
        {3, 1, QDate(2013, 12, 15), QDate(2014, 3, 31), "", 1}, // starts before the period
        {3, 2, QDate(2014, 4, 1), QDate(2014, 11, 16), "", 1},  // 230 days, ends after June
    };
    for (const Period& p : periods)
        addPeriod(dm, 2014, p);
}

// Format 4's year: persons flagged in PERSONAL, the monthly rows and standard periods in the
// per-month and per-year tables.
inline void addYear2005(TDM& dm) {
    setEmployerCodes(dm);
    addPerson(dm, {1, "Алексеева", "Анна", "Ивановна", "012-345-678 95"}, 2005);
    addPerson(dm, {2, "Борисов", "Борис", "Борисович", "112-233-445 95", true, "15А000"}, 2005);
    addPerson(dm, {3, "Васильева", "Вера", "Петровна", "123-456-789 01", true, "  "}, 2005);
    for (int m : {1, 2, 12}) {
        const QString table =
            schema::ensurePeriodTable(dm, QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), 2005, m, 1);
        dm.runUnitOrThrow([&](UnitOfWork& u) {
            for (int idn : {1, 2, 3})
                u.exec(
                    QStringLiteral(
                        "insert into %1 (IDN, VSEGO, S14, S12, S11, N2, N3, DAYSBOLN, DAYSNOZP, OBLAG_PFR) "
                        "values (?, ?, 100, 200, 0, 50, 25, ?, ?, ?)")
                        .arg(table),
                    {idn, 5000.0 * idn, m == 12 ? 30 : 10, m == 1 ? 31 : 0, 5000.0 * idn});
        });
    }
    const QString staj = schema::ensurePeriodTable(dm, QStringLiteral("STAJ{YEAR}_{EMPLOYER}"), 2005, 0, 1);
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into %1 (IDN, NOM_STAJ, DATE_BEGIN, DATE_END, OSOB_USL, ITS_DOP1, KOD_SPIS) "
                   "values (?, ?, ?, ?, ?, ?, ?)")
                   .arg(staj),
               {1, 2, QDate(2005, 7, 1), QDate(2005, 12, 31), QStringLiteral("ЗП12Г"), 3,
                QStringLiteral("К-1")});
        u.exec(QStringLiteral("insert into %1 (IDN, NOM_STAJ, DATE_BEGIN, DATE_END) values (?, ?, ?, ?)")
                   .arg(staj),
               {1, 1, QDate(2005, 1, 1), QDate(2005, 6, 30)});
    });
}

} // namespace pfrfix
