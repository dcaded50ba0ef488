/*
 * Seeds a test database with work-history rows using plain SQL, and each helper commits its own
 * unit of work through runUnitOrThrow. addPerson writes one person across PERSONAL, PASP, ADRESSES
 * and TABEL_RAB under the same IDN. addNames fills the organisation ids 1, 3, 5 and the profession
 * ids 7, 8 that conversion periods refer to by ORG and PROF. setEmployer rewrites employer row 1,
 * and addConversionData combines all of these into one fixed data set. count reads a single number
 * through dm.Temp and closes it again.
 */
#pragma once

// Small work-history data for the tests: people of employer 1 with passport and address rows,
// a year's month flags, organisations, professions and conversion periods, written by plain SQL.

#include "data/TDM.h"

#include <QDate>
#include <QString>

namespace stajfix {

// Callers fill this positionally, so the field order is the order of their brace lists: idn to
// inn, then complete, then months. The insurance number, sex, birth date and address are the same
// for every person and are set in addPerson.
struct Person {
    int idn;
    const char* fam;
    const char* ima;
    const char* otch;
    const char* seria;
    const char* nomer;
    const char* inn;
    bool complete = true; // PERSONAL.KORR_STAJ = "*"
    const char* months = "111111111111"; // TABEL_RAB.RAB1 of 2012
};

// The four inserts share one unit of work, so a person never gets a PERSONAL row without the
// passport, address and 2012 month rows.
inline void addPerson(TDM& dm, const Person& p) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        // KORR_STAJ gets "*" only for a complete person, otherwise a null QString; the store and
        // window tests count and clear this mark.
        u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, INN, STR_NOMER, POL, DATE_ROJ, MESTO, "
                              "KORR_STAJ) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.idn, QString::fromUtf8(p.fam), QString::fromUtf8(p.ima), QString::fromUtf8(p.otch),
                QString::fromUtf8(p.inn), QStringLiteral("112-233-445 95"), QStringLiteral("Ж"),
                QDate(1960, 4, 12), QStringLiteral("1"), p.complete ? QStringLiteral("*") : QString()});
        u.exec(QStringLiteral("insert into PASP (IDN, P_TYPE, P_SERIA, P_NOMER) values (?, ?, ?, ?)"),
               {p.idn, QStringLiteral("паспорт"), QString::fromUtf8(p.seria), QString::fromUtf8(p.nomer)});
        u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_PFR) values (?, ?)"),
               {p.idn, QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,5,,12  ")});
        // The year goes in as a string and the twelve month flags as Latin-1 text, one character
        // per month.
        u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
               {p.idn, QStringLiteral("2012"), QString::fromLatin1(p.months)});
    });
}

inline void addNames(TDM& dm) {
    dm.runUnitOrThrow([](UnitOfWork& u) {
        // The organisation ids are odd and leave gaps; the conversion periods below use exactly 1,
        // 3 and 5.
        const struct {
            int idn;
            const char* name;
        } orgs[] = {{1, "ОАО Дальвер"}, {3, "Прядильная фабрика"}, {5, "АООТ Дальвер"}};
        for (const auto& o : orgs)
            u.exec(QStringLiteral("insert into SPR_ORGANIZATION (IDN, NAIM) values (?, ?)"),
                   {o.idn, QString::fromUtf8(o.name)});
        u.exec(QStringLiteral("insert into SPR_PROF (IDN, NAIM) values (?, ?)"), {7, QStringLiteral("ткач")});
        u.exec(QStringLiteral("insert into SPR_PROF (IDN, NAIM) values (?, ?)"), {8, QStringLiteral("мотальщица")});
    });
}

// Only person, number, organisation, profession and dates vary; every other column is fixed. ID is
// supplied by the caller: person 10 gets ID 1 twice below, at organisations 1 and 3.
inline void addConversionPeriod(TDM& dm, int idn, int id, int org, int prof, QDate begin, QDate end) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into KORR_STAJ (IDN, ID, ORG, PROF, VIDDE, B_DATE, E_DATE, TERR, KOEF, STDOP1, "
                              "VSDOP3, KPOS) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {idn, id, org, prof, QStringLiteral("РАБОТА"), begin, end, QStringLiteral("РКС"), 1.5, 12, 3.25,
                QStringLiteral("23200000-19756")});
    });
}

// An update, not an insert: employer row 1 must already exist in the created database, or the
// statement changes nothing.
inline void setEmployer(TDM& dm, const QString& fullName) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set NAIM_FULL=?, INN=?, KPP=?, PFR=?, ADRESS=?, DOLG_RUK=?, FIO_RUK=?, "
                              "FIO_BUH=? where IDN=1"),
               {fullName, QStringLiteral("3702000111"), QStringLiteral("370201001"), QStringLiteral("041-001-000123"),
                QStringLiteral(",153000,Ивановская обл,,Иваново г,,Фабричная ул,1,,"), QStringLiteral("директор"),
                QStringLiteral("Петров  Пётр Петрович"), QStringLiteral("Сидорова Анна Ивановна")});
    });
}

// Two complete people (a Russian and a Soviet passport) with three conversion periods, one
// person not complete, one complete person of another year only.
inline void addConversionData(TDM& dm) {
    addNames(dm);
    setEmployer(dm, QStringLiteral("ООО \"Текстиль\""));
    addPerson(dm, {10, "Иванова", "Мария", "Петровна", "24 01", "123456", "370200112233"});
    // Series "II-ФО" is the form passportText turns into a Soviet passport, and "N" stands in the
    // INN column.
    addPerson(dm, {11, "Смирнова", "Ольга", "Ивановна", "II-ФО", "654321", "N"});
    addPerson(dm, {12, "Кузнецова", "Анна", "Сергеевна", "24 02", "111111", "370200445566", false});
    // All twelve 2012 flags are zero, so this person has no worked month in 2012.
    addPerson(dm, {13, "Попова", "Вера", "Олеговна", "24 03", "222222", "370200778899", true, "000000000000"});
    addConversionPeriod(dm, 10, 1, 1, 7, QDate(2000, 3, 15), QDate(2001, 12, 31));
    addConversionPeriod(dm, 10, 1, 3, 8, QDate(1985, 9, 1), QDate(1992, 12, 31));
    addConversionPeriod(dm, 11, 1, 5, 7, QDate(1993, 1, 1), QDate(2000, 3, 14));
    addConversionPeriod(dm, 12, 1, 5, 7, QDate(1993, 1, 1), QDate(2000, 3, 14));
}

// A query with no row yields an invalid QVariant, which toInt turns into 0. Temp is closed after
// every call so the next query starts on a closed dataset.
inline qint64 count(TDM& dm, const QString& sql, const fb::Params& params = {}) {
    const qint64 n = dm.Temp.scalar(sql, params).toInt();
    dm.Temp.close();
    return n;
}

} // namespace stajfix
