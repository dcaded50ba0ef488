#pragma once

#include "data/fb/value.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDM;
class UnitOfWork;

// A person as the employee card shows, adds and corrects one: the card's fields, taken as typed
// (names are stored trimmed; an INN or insurance number too short to be one is stored as "N").
struct NewEmployee {
    QString fam, ima, otch; // surname, first name, patronymic
    QString pol;            // "М" or "Ж"
    QDate dateRoj;          // date of birth
    QString typeNalog;      // age group "1", "2" or "3" ("0" when a correction could not tell)
    QString inn;            // twelve digits, or empty when not known
    QString strNomer;       // insurance number "ddd-ddd-ddd dd", or empty when not known
    QString dogNom;         // contract number
    QDate dogDate;          // contract date; none is stored as an empty text
    QString dogVip;         // contract payment kind: "ПРОЧЕЕ", "АВАНС" or empty
    // Month flags of the working year, January first.
    QString isInvalid = QStringLiteral("000000000000"); // disabled (3rd group) in that month
    QString uprNalog = QStringLiteral("000000000000");  // on the simplified tax regime in that month
    QString ijdiv = QStringLiteral("000000000000");     // number of dependants per month, one digit each

    bool operator==(const NewEmployee&) const = default;
};

// Receives each statement a write runs, numbered in the order the base log counts them, with its
// values written in (statementText), so that the caller can log it.
using StatementLog = std::function<void(int step, const QString& statement)>;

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
// `log` gets PERSONAL, ADRESSES, PASP, TABEL_RAB and PERS_EXT as steps 1 to 5.
// Throws std::invalid_argument for a year before 2002 or an employer below 1; database errors
// propagate, so the unit rolls the whole person back.
int addEmployee(UnitOfWork& unit, const NewEmployee& person, int year, int employer,
                const StatementLog& log = {});

// The card's values of person `idn`: PERSONAL, and the month flags of `year` from PERS_EXT (all
// "0" when the person has no row for the year). Nothing when there is no such person.
// Throws fb::DbError.
std::optional<NewEmployee> loadEmployee(TDM& dm, int idn, int year);
// The same inside a unit of work: a correction reads the stored values again in the unit that
// writes, so that another workstation's correction since the card opened is not overwritten
// without a word.
std::optional<NewEmployee> loadEmployee(UnitOfWork& unit, int idn, int year);

// Corrects person `idn` inside `unit`: the personal data in PERSONAL (for 2002–2004 also the
// year's disability column there) and the month flags of `year` in PERS_EXT, whose row of the
// year is added when the person has none.
void correctEmployee(UnitOfWork& unit, int idn, const NewEmployee& person, int year);

// A person already in the database, as the card's duplicate checks report one.
struct FoundPerson {
    int idn = 0;
    QString fam, ima, otch, strNomer;
    QString y2002, y2003, y2004, y2005; // "Y" in the years the person was listed by the flag
};
// The same names (trimmed) and date of birth. Throws fb::DbError.
std::optional<FoundPerson> findByNameAndBirth(TDM& dm, const QString& fam, const QString& ima,
                                              const QString& otch, const QDate& dateRoj);
// The same insurance number (trimmed). Throws fb::DbError.
std::optional<FoundPerson> findByInsuranceNumber(TDM& dm, const QString& strNomer);

// The month flags a person gets for a year they are carried into, and PERS_EXT.GNI (left NULL
// unless given).
struct YearFlags {
    QString isInvalid = QStringLiteral("000000000000");
    QString uprNalog = QStringLiteral("000000000000");
    QString ijdiv = QStringLiteral("000000000000");
    fb::Value gni;
};

// Makes person `idn` work for `employer` in every month of `year`, inside `unit`: TABEL_RAB gets
// the row of the year, or the employer's months set in the row already there (the person may
// work for another employer that year); PERS_EXT gets the row of the year with `flags` unless
// one is there. Carrying twice leaves one row of each. `log` gets the TABEL_RAB statement as
// step 1 and the PERS_EXT insert, when there is one, as step 2.
void carryIntoYear(UnitOfWork& unit, int idn, int year, int employer, const YearFlags& flags,
                   const StatementLog& log = {});
