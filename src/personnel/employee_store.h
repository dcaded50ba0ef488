#pragma once

#include <QDate>
#include <QString>

class TDM;
class UnitOfWork;

// A person as the employee card adds one: the card's fields, taken as typed (names are stored
// trimmed; an empty INN or insurance number is stored as "N").
struct NewEmployee {
    QString fam, ima, otch; // surname, first name, patronymic
    QString pol;            // "М" or "Ж"
    QDate dateRoj;          // date of birth
    QString typeNalog;      // age group "1", "2" or "3"
    QString inn;            // twelve digits, or empty when not known
    QString strNomer;       // insurance number "ddd-ddd-ddd dd", or empty when not known
    QString dogNom;         // contract number
    QDate dogDate;          // contract date; none is stored as an empty text
    QString dogVip;         // contract payment kind: "ПРОЧЕЕ", "АВАНС" or empty
    // Month flags of the working year, January first.
    QString isInvalid = QStringLiteral("000000000000"); // disabled (3rd group) in that month
    QString uprNalog = QStringLiteral("000000000000");  // on the simplified tax regime in that month
    QString ijdiv = QStringLiteral("000000000000");     // number of dependants per month, one digit each
};

// Makes sure the tables a person added for `year` and `employer` goes to exist: the employer's
// month-flag column in TABEL_RAB and brigade column in PERSONAL, and for years before 2006 the
// tax-office table GNI<year>_<employer>. Their DDL must be committed before the adding unit
// starts, so this runs outside it. Throws on failure.
void prepareEmployeeTables(TDM& dm, int year, int employer);

// Adds a person inside `unit` and returns the new IDN (the largest IDN plus 1, read inside the
// unit). Writes PERSONAL, ADRESSES and PASP (both empty but for the IDN), TABEL_RAB (working for
// `employer` in every month of `year`), for years before 2006 GNI<year>_<employer>, and PERS_EXT.
// Years up to 2009 also carry the person's year columns of PERSONAL (IS_INVALIDyyyy,
// UPR_NALOGyyyy, Yyyyy); later years keep those facts in PERS_EXT and TABEL_RAB only.
// Throws std::invalid_argument for a year before 2002 or an employer below 1; database errors
// propagate, so the unit rolls the whole person back.
int addEmployee(UnitOfWork& unit, const NewEmployee& person, int year, int employer);
