#pragma once

#include "exports/dbf/field.h"
#include "exports/dbf/value.h"
#include "personnel/staj/conversion_settings.h"

#include <QDate>
#include <QString>

// The three tables of the conversion of pension rights, as the conversion program reads them:
// their field lists (used when the program's own blank table is not there to keep) and the
// records of one employer, one employee and one period. No SQL: values arrive by column name.
namespace staj {

inline const QString kUpiFile = QStringLiteral("UPI.DBF");
inline const QString kPeopleFile = QStringLiteral("pers0001.dbf");
inline const QString kPeriodsFile = QStringLiteral("TRSTA.DBF");

QList<dbf::Field> upiFields();
QList<dbf::Field> peopleFields();
QList<dbf::Field> periodFields();

// A value of the database by column name (a NULL gives an empty value).
using ColumnValue = std::function<dbf::Value(const QString& column)>;

// "Иванов Иван Иванович" → "ИВАНОВ,ИВАН,ИВАНОВИЧ", as the officers' names are filed.
QString filedName(const QString& fullName);
// "ПАСПОРТ РФ," + series + " " + number; a series with a hyphen is a Soviet passport.
QString passportText(const QString& series, const QString& number);

// `employer` reads the RABOTODAT row: NAIM_FULL, INN, KPP, PFR, ADRESS, DOLG_RUK, FIO_RUK, FIO_BUH.
dbf::Record upiRecord(const ColumnValue& employer, const UpiRequisites& requisites);
// `person`: IDN, FAM, IMA, OTCH, STR_NOMER, INN, DATE_ROJ, P_SERIA, P_NOMER, AD_PFR, MESTO, POL.
dbf::Record personRecord(const ColumnValue& person, const QString& taxOffice);
// `period`: IDN, ID, B_DATE, E_DATE, ORG_NAME, PROF_NAME and the KORR_STAJ columns of the same names.
dbf::Record periodRecord(const ColumnValue& period);

} // namespace staj
