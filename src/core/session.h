#pragma once

#include <QString>

// The signed-in context: one record for the whole process. Every window reads it; the start,
// the employer and sign-in dialogs, the year and month choice write it.
struct Session {
    QString CurrYear;    // working year, exactly 4 characters, e.g. "2012"
    int CurrOrg = 0;     // employer number (RABOTODAT.IDN); 0 = none chosen
    QString CurrOrgCode; // decimal text of CurrOrg
    int CurrMonth = 0;   // 0 = none chosen
    int UserRole = 0;    // 1 administrator … 5 customer firm's accounting; 0 = not signed in
    QString UserName;
    QString InstallKind; // "Коммерческая" or "Здравоохранение"
    QString MessageServer;     // registry Net\IP
    QString MessageServerName; // registry Net\IPName
    QString FormsDir;
    int CurrEmployee = 0;
    QString BrigFilter = QStringLiteral("0");
    QString SearchText;
    int EnterMode = 1;

    // The chosen employer (RABOTODAT row IDN = CurrOrg).
    struct Employer {
        QString shortName, fullName, inn, kpp, telefon, okato;
        int idnEsn = 0, number = 0, codeRaion = 0, typeNalog = 0;
    } Org;

    int year() const { return CurrYear.toInt(); }
};

Session& session();
