#pragma once

// A small enterprise of 2012 (a leap year; or of another leap year, such as 2008 for the layouts of
// the years before 2011) for the income-tax reports, written by plain SQL:
// employer 1 with its requisites; Алексеева (pay in January to March, sick pay in February, a
// deduction code on March's row, the first, second and third child's deductions), Борисов (no
// taxpayer number "N", a man), Васильева (income only in 2011), Григорьев (income only from
// employer 2), Дмитриев (income, but no passport row); and the registers of the other year and
// employer beside theirs. Алексеева's deductions have codes of both laws (108–111 and 114–116), so
// that every layout has some it does not carry.

#include "data/TDM.h"

#include <QDate>
#include <QList>
#include <QString>

namespace ndflfix {

inline void setEmployer(TDM& dm) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update RABOTODAT set INN=?, NAIM_FULL=?, KPP=?, TELEFON=?, OKATO=?, DOLG_BUH=?, "
                              "FIO_BUH=? where IDN=1"),
               {QStringLiteral("3702000001"), QStringLiteral("ООО \"Ткацкая фабрика\""), QStringLiteral("370201001"),
                QStringLiteral("(4932) 41-00-00"), QStringLiteral("24401000000"), QStringLiteral("Главный бухгалтер"),
                QStringLiteral("петрова мария сергеевна")});
    });
}

struct Person {
    int idn;
    const char* fam;
    const char* ima;
    const char* otch;
    const char* inn;
    const char* pol;
    bool passport = true;
};

inline QString addressOf(int idn) {
    return QStringLiteral(",153000,Ивановская обл,Ивановский р-н,Иваново г,,Ленина ул,%1,,12 ").arg(idn);
}

inline void addPerson(TDM& dm, const Person& p, int year = 2012) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, INN, STR_NOMER, POL, DATE_ROJ) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.idn, QString::fromUtf8(p.fam) + QStringLiteral("  "), QString::fromUtf8(p.ima),
                QString::fromUtf8(p.otch), QString::fromUtf8(p.inn), QStringLiteral("012-345-678 %1").arg(p.idn, 2, 10, QLatin1Char('0')),
                QString::fromUtf8(p.pol), QDate(1970, 3, 5).addDays(p.idn)});
        u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_INDEX, AD_PFR) values (?, ?, ?)"),
               {p.idn, QStringLiteral("153000"), addressOf(p.idn)});
        if (p.passport)
            u.exec(QStringLiteral("insert into PASP (IDN, P_SERIA, P_NOMER, P_KEM, P_DATE) values (?, ?, ?, ?, ?)"),
                   {p.idn, QStringLiteral("24 05"), QStringLiteral("12345%1").arg(p.idn),
                    QStringLiteral("ОВД Ленинского р-на г. Иваново"), QDate(2005, 6, 1)});
        u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
               {p.idn, QString::number(year), QStringLiteral("111111111111")});
        u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {p.idn, year});
    });
}

struct Income {
    int idn, year, month;
    const char* kodnac;
    double sumnac, nalud, udReal;
    QDate dateoper;
    int employer = 1;
    const char* kodvic = nullptr;
    double sumvic = 0;
};

inline void addIncome(TDM& dm, const Income& i) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ND_DOXN (IDN, GOD, MES, KODNAC, SUMNAC, NALUD, UD_REAL, RABOTODAT, "
                              "DATEOPER, KODVIC, SUMVIC) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {i.idn, i.year, i.month, QString::fromUtf8(i.kodnac), i.sumnac, i.nalud, i.udReal, i.employer,
                i.dateoper, i.kodvic ? fb::Value(QString::fromUtf8(i.kodvic)) : fb::Value(),
                i.kodvic ? fb::Value(i.sumvic) : fb::Value()});
    });
}

// Counts of one month: 108, 109, 110, 111, 114, 115, 116.
struct Counts {
    int idn, year, month;
    double vicnp;
    int k108, k109, k110, k111, k114, k115, k116;
    int employer = 1;
};

inline void addCounts(TDM& dm, const Counts& c) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ND_LGOT (IDN, GOD, MES, RABOTODAT, VICNP, KOL101, KOL102, KOL106, "
                              "KOL107, KOL114, KOL115, KOL116) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {c.idn, c.year, c.month, c.employer, c.vicnp, c.k108, c.k109, c.k110, c.k111, c.k114, c.k115,
                c.k116});
    });
}

// The registers of `year` (a leap year: February's rows are dated the 29th) and of the year before.
inline QList<Income> incomeOf(int year) {
    const int before = year - 1;
    return {
        {1, year, 1, "ОПЛ", 30000.00, 3900, 3900, QDate(year, 1, 31)},
        {1, year, 2, "ОПЛ", 31000.50, 4030, 4000, QDate(year, 2, 29)},
        {1, year, 2, "БОЛ", 5000.25, 4030, 650, QDate(year, 2, 29)},
        {1, year, 3, "ОПЛ", 32000.00, 4160, 4160, QDate(year, 3, 15), 1, "503", 4000.00},
        {2, year, 3, "ОПЛ", 10000.00, 1300, 1300, QDate(year, 3, 31)},
        {2, year, 4, "ОПЛ", 12000.00, 1560, 1560, QDate(year, 4, 30)},
        {1, before, 12, "ОПЛ", 99000.00, 9999, 9999, QDate(before, 12, 31)}, // another year
        {2, year, 5, "ОПЛ", 77000.00, 7777, 7777, QDate(year, 5, 31), 2},    // another employer
        {3, before, 6, "ОПЛ", 15000.00, 1950, 1950, QDate(before, 6, 30)},   // Васильева: only the year before
        {4, year, 6, "ОПЛ", 15000.00, 1950, 1950, QDate(year, 6, 30), 2},    // Григорьев: only employer 2
        {5, year, 6, "ОПЛ", 15000.00, 1950, 1950, QDate(year, 6, 30)},       // Дмитриев: no passport
    };
}

// The year's income of employer 1 by person: what the files must carry.
inline const double kIncomeOf1 = 30000.00 + 31000.50 + 5000.25 + 32000.00;
inline const double kIncomeOf2 = 10000.00 + 12000.00;

inline void addYear(TDM& dm, int year) {
    setEmployer(dm);
    addPerson(dm, {1, "Алексеева", "Анна", "Ивановна", "370200112233", "Ж"}, year);
    addPerson(dm, {2, "Борисов", "Борис", "Борисович", "N", "М"}, year);
    addPerson(dm, {3, "Васильева", "Вера", "Петровна", "370200445566", "Ж"}, year);
    addPerson(dm, {4, "Григорьев", "Геннадий", "Ильич", "370200778899", "М"}, year);
    addPerson(dm, {5, "Дмитриев", "Денис", "Олегович", "370200000005", "М", false}, year);
    for (const Income& i : incomeOf(year))
        addIncome(dm, i);
    // Алексеева: the taxpayer's own deduction and three children in January and February
    // (a first, a second and a third child by the codes from 2011), the older codes 108, 110 and
    // 111 in January.
    addCounts(dm, {1, year, 1, 400, 1, 0, 1, 1, 1, 1, 1});
    addCounts(dm, {1, year, 2, 400, 0, 0, 0, 0, 1, 1, 1});
    addCounts(dm, {1, year - 1, 12, 400, 0, 0, 0, 0, 5, 5, 5});  // another year
    addCounts(dm, {1, year, 3, 400, 0, 0, 0, 0, 7, 7, 7, 2});    // another employer
}

inline void addYear2012(TDM& dm) {
    addYear(dm, 2012);
}

} // namespace ndflfix
