#pragma once

#include "exports/dbf/field.h"
#include "exports/dbf/value.h"
#include "personnel/staj/conversion_settings.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

// The three tables of the conversion of pension rights, as the conversion program reads them:
// their field lists (used when the program's own blank table is not there to keep) and the
// records of one employer, one employee and one period. No SQL: values arrive by column name.
namespace staj {

inline const QString kUpiFile = QStringLiteral("UPI.DBF");
inline const QString kPeopleFile = QStringLiteral("pers0001.dbf");
inline const QString kPeriodsFile = QStringLiteral("TRSTA.DBF");

// The widths the shipped employers' and lists' names meet: NAORG of both tables, DOLGN of TRSTA.
inline constexpr int kOrgNameWidth = 48;
inline constexpr int kProfessionWidth = 20;

// The texts of each table that a value too long for is cut, with a warning, rather than stopping
// the export: names of organisations, professions and posts, which the conversion program only
// shows. A person's name, document or address and every code are never cut.
inline const QStringList kUpiCutFields{QStringLiteral("NAORG"), QStringLiteral("DOLRUK")};
inline const QStringList kPeriodCutFields{QStringLiteral("NAORG"), QStringLiteral("DOLGN")};

QList<dbf::Field> upiFields();
QList<dbf::Field> peopleFields();
QList<dbf::Field> periodFields();

// A value of the database by column name (a NULL gives an empty value).
using ColumnValue = std::function<dbf::Value(const QString& column)>;

// "Иванов Иван Иванович" → "ИВАНОВ,ИВАН,ИВАНОВИЧ", as the officers' names are filed.
QString filedName(const QString& fullName);
// "ПАСПОРТ РФ," + series + " " + number; a series with a hyphen is a Soviet passport.
QString passportText(const QString& series, const QString& number);

// The employer's name for NAORG: the full name when it fits kOrgNameWidth, else the short one,
// which `notes` (when given) then tells of; a short name too long as well is cut by the writer.
QString upiEmployerName(const QString& fullName, const QString& shortName, QStringList* notes = nullptr);

// `employer` reads the RABOTODAT row: NAIM_FULL, NAIM_SHORT, INN, KPP, PFR, ADRESS, DOLG_RUK,
// FIO_RUK, FIO_BUH. `notes` gets the name taken in place of one that does not fit.
dbf::Record upiRecord(const ColumnValue& employer, const UpiRequisites& requisites, QStringList* notes = nullptr);
// `person`: IDN, FAM, IMA, OTCH, STR_NOMER, INN, DATE_ROJ, P_SERIA, P_NOMER, AD_PFR, MESTO, POL.
dbf::Record personRecord(const ColumnValue& person, const QString& taxOffice);
// `period`: IDN, ID, B_DATE, E_DATE, ORG_NAME, PROF_NAME and the KORR_STAJ columns of the same names.
dbf::Record periodRecord(const ColumnValue& period);

} // namespace staj
