#pragma once

// Two employers that both pay through the bank, written by plain SQL: employer 1 (the created
// database's own, with its bank details) and employer 2; employees with and without account
// numbers; and one payment document of the same description at each employer.

#include "data/TDM.h"
#include "payroll/bank/bank_rules.h"

#include <QDate>
#include <QString>

namespace bankfix {

inline const QDate kDocDate{2012, 4, 5};

inline QString description() {
    return bank::documentDescription(2012, 3, QStringLiteral("Заработная плата"), kDocDate);
}

inline void setEmployers(TDM& dm, bool second) {
    // The second employer's month-flag column, as adding an employer makes it.
    if (second)
        dm.runUnitOrThrow([&](UnitOfWork& u) { u.exec(QStringLiteral("alter table tabel_rab add rab2 varchar(12)")); });
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update rabotodat set sb_nomer=?, sb_nomer_file=?, sb_bank=?, sb_naim=?, sb_ogrn=?, "
                              "sb_schet=?, sb_dog=?, sb_data=?, inn=?, kpp=? where idn=1"),
               {4127, 6, QStringLiteral("Костромское ОСБ 8640"), QStringLiteral("ООО \"Ромашка & Ко\""),
                QStringLiteral("1094401003840"), QStringLiteral("40702810729140001517"), QStringLiteral("38-ЗП/2009"),
                QDate(2009, 3, 16), QStringLiteral("4401098625"), QStringLiteral("440101001")});
        if (second)
            u.exec(QStringLiteral("insert into rabotodat(idn, naim_short, sb_nomer, sb_nomer_file, sb_bank, sb_naim, inn, "
                              "kpp) values(2, ?, ?, ?, ?, ?, ?, ?)"),
               {QStringLiteral("Второй"), 5555, 41, QStringLiteral("ОСБ 8640"), QStringLiteral("ЗАО Второй"),
                QStringLiteral("4401000002"), QStringLiteral("440102002")});
    });
}

struct Person {
    int idn;
    const char* fam;
    const char* ima;
    const char* otch;
    const char* account; // empty: none
    const char* rab1;    // month flags with employer 1 in 2012
    const char* rab2;    // with employer 2
};

inline void addPerson(TDM& dm, const Person& p, bool second) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into personal(idn, fam, ima, otch, sberbank) values(?, ?, ?, ?, ?)"),
               {p.idn, QString::fromUtf8(p.fam), QString::fromUtf8(p.ima), QString::fromUtf8(p.otch),
                QString::fromUtf8(p.account)});
        if (second)
            u.exec(QStringLiteral("insert into tabel_rab(idn, god, rab1, rab2) values(?, ?, ?, ?)"),
                   {p.idn, QStringLiteral("2012"), QString::fromUtf8(p.rab1), QString::fromUtf8(p.rab2)});
        else
            u.exec(QStringLiteral("insert into tabel_rab(idn, god, rab1) values(?, ?, ?)"),
                   {p.idn, QStringLiteral("2012"), QString::fromUtf8(p.rab1)});
        u.exec(QStringLiteral("insert into pers_ext(idn, god) values(?, 2012)"), {p.idn});
    });
}

inline void addPayment(TDM& dm, int idn, int employer, double amount, const QString& desc = description(),
                       const QDate& date = kDocDate) {
    dm.runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into sberbank(idn, data, summa, rabotodat, opisanie) values(?, ?, ?, ?, ?)"),
               {idn, date, amount, employer, desc});
    });
}

// Employer 1: ПЕТРОВА (capitals, account 408…), Алексеев, Борисова (no account); employer 2:
// Григорьев and Алексеев again (he works for both). Each employer's document has the same
// description. Without the second employer: employer 1's people and payments alone.
inline void fill(TDM& dm, bool second = true) {
    setEmployers(dm, second);
    addPerson(dm, {1, "ПЕТРОВА", "АННА", "СЕРГЕЕВНА", "40817810000000000001", "111111111111", "000000000000"}, second);
    addPerson(dm, {2, "Алексеев", "Иван", "Петрович", "40817810000000000002", "111111111111", "111111111111"}, second);
    addPerson(dm, {3, "Борисова", "Ольга", "Ивановна", "", "111111111111", "000000000000"}, second);
    addPerson(dm, {4, "Григорьев", "Павел", "Олегович", "42307810000000000004", "000000000000", "111111111111"}, second);
    addPayment(dm, 1, 1, 12345.67);
    addPayment(dm, 2, 1, 8000.00);
    addPayment(dm, 3, 1, 5000.00); // no account: never exported
    if (!second)
        return;
    addPayment(dm, 2, 2, 3000.50);
    addPayment(dm, 4, 2, 7000.25);
}

} // namespace bankfix
