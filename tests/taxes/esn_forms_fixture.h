#pragma once

// A small enterprise of 2012 for the printed social-tax forms and the pension-contribution
// shares, written by plain SQL: employer 1 (tax regime 1, two rate groups), three employees of
// its year list and one of employer 2 only. Each month row's contributions are computed from
// its base with the program's own rate lookup and rule, as the pay windows store them.

#include "data/TDM.h"
#include "taxes/contributions.h"
#include "taxes/contributions_store.h"
#include "taxes/month_pay.h"

#include <QDate>
#include <QString>

namespace esnfix {

struct Person {
    int idn;
    const char* fam;
    const char* ima;
    const char* otch;
    const char* pol;
    QDate birth;
    const char* typeNalog; // the stored age group
    const char* inn;
    const char* strNomer;
    int employer = 1;
};

inline const Person kPeople[] = {
    {1, "Алексеева", "Анна", "Ивановна", "Ж", QDate(1960, 3, 5), "2", "370200112233", "012-345-678 01"},
    {2, "Борисов", "Борис", "Борисович", "М", QDate(1980, 6, 1), "3", "N", "N"},
    {3, "Васильев", "Виктор", "Петрович", "М", QDate(1950, 1, 20), "1", "370200445566", "012-345-678 03"},
    {4, "Григорьев", "Геннадий", "Ильич", "М", QDate(1975, 2, 2), "3", "370200778899", "012-345-678 04", 2},
};

struct Month {
    int idn, month;
    double vsego, base;
    double boln = 0, boln2day = 0, komp = 0, mat = 0;
    int employer = 1;
};

// Bases with kopecks that make whole-rouble halves in the quarterly form: April's older base
// 1 234.50 prints 1 234, May's 1 235.50 prints 1 236.
inline const Month kMonths[] = {
    {1, 1, 30000.00, 30000.00},
    {1, 2, 31000.00, 25000.00, 5000.00, 1000.00},
    {1, 3, 32000.00, 29500.00, 0, 0, 2000.00, 500.00},
    {1, 4, 1234.50, 1234.50},
    {1, 5, 1235.50, 1235.50},
    {1, 6, 40000.00, 40000.00},
    {2, 4, 20000.00, 20000.00},
    {2, 5, 20000.25, 20000.25},
    {2, 6, 21000.00, 21000.00},
    {2, 10, 15000.00, 15000.00},
    {3, 5, 0.00, 0.00},
    {3, 11, 10000.00, 10000.00},
    {4, 5, 50000.00, 50000.00, 0, 0, 0, 0, 2},
};

inline void addPerson(TDM& dm, const Person& p) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into PERSONAL (IDN, FAM, IMA, OTCH, POL, DATE_ROJ, TYPE_NALOG, INN, STR_NOMER) "
                              "values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
               {p.idn, QString::fromUtf8(p.fam) + QStringLiteral("  "), QString::fromUtf8(p.ima), QString::fromUtf8(p.otch),
                QString::fromUtf8(p.pol), p.birth, QString::fromUtf8(p.typeNalog), QString::fromUtf8(p.inn),
                QString::fromUtf8(p.strNomer)});
        u.exec(QStringLiteral("insert into ADRESSES (IDN, AD_INDEX, AD_PFR) values (?, ?, ?)"),
               {p.idn, QStringLiteral("153000"),
                QStringLiteral(",153000,Ивановская обл,,Иваново г,,Ленина ул,%1,,12 ").arg(p.idn)});
        u.exec(QStringLiteral("insert into PASP (IDN, P_SERIA, P_NOMER, P_KEM, P_DATE) values (?, ?, ?, ?, ?)"),
               {p.idn, QStringLiteral(" 24 05 "), QStringLiteral("12345%1").arg(p.idn),
                QStringLiteral("ОВД Ленинского р-на г. Иваново "), QDate(2005, 6, 1)});
        // Employer 1's month flags: the person of employer 2 is not in its year list.
        u.exec(QStringLiteral("insert into TABEL_RAB (IDN, GOD, RAB1) values (?, ?, ?)"),
               {p.idn, QStringLiteral("2012"), p.employer == 1 ? QStringLiteral("111111111111") : QStringLiteral("000000000000")});
        u.exec(QStringLiteral("insert into PERS_EXT (IDN, GOD) values (?, ?)"), {p.idn, 2012});
    });
}

inline const Person& person(int idn) {
    for (const Person& p : kPeople)
        if (p.idn == idn)
            return p;
    return kPeople[0];
}

// The contributions of a month as the pay windows compute them.
inline Contributions contributionsOf(TDM& dm, const Month& m) {
    const Person& p = person(m.idn);
    const ContributionRates rates =
        FindContributionRates(dm, EmployeeForRates{QString::fromUtf8(p.pol), p.birth, QString(), QString()}, 2012, 1);
    return ComputeContributions(rates, m.month, Money::fromDouble(m.base), Money(), 1);
}

inline void addMonth(TDM& dm, const Month& m) {
    const Contributions c = contributionsOf(dm, m);
    const auto two = [](Money v) { return v.rounded(Money::Step::Kopeck, Money::Halves::AwayFromZero).toDouble(); };
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ESN (IDN, GOD, MES, RABOTODAT, VSEGO, BOLN, BOLN2DAY, KOMP, MAT, ") +
                   monthpay::contributionBaseColumn(2012) +
                   QStringLiteral(", S14, S12, N2, S11, N3, FED_B, FFOMC, TFOMC, FCC) "
                                  "values (?, 2012, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, null, null, ?, ?, ?, ?)"),
               {m.idn, m.month, m.employer, m.vsego, m.boln, m.boln2day, m.komp, m.mat, m.base, two(c.S14),
                two(c.S12), two(c.N2), two(c.FED_B), two(c.FFOMC), two(c.TFOMC), two(c.FCC)});
    });
}

inline void addEnterprise(TDM& dm) {
    for (const Person& p : kPeople)
        addPerson(dm, p);
    for (const Month& m : kMonths)
        addMonth(dm, m);
}

} // namespace esnfix
