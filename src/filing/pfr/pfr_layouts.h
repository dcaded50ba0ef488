#pragma once

#include "exports/dbf/field.h"
#include "filing/pfr/pfr_rules.h"

#include <QList>
#include <QString>
#include <QStringList>

// The tables of the personified report as the fund's conversion program reads them: the file
// names and, for each format, the field list of each file (names, types, widths and decimals).
namespace pfr {

inline const QString kPeopleFile = QStringLiteral("работники.dbf");   // insured persons
inline const QString kSummaryFile = QStringLiteral("сводная.dbf");    // sums of the period
inline const QString kSzvFile = QStringLiteral("сзв.dbf");            // formats 4 and 5
inline const QString kMonthlyPayFile = QStringLiteral("сзв-6-3.dbf"); // pay by month
inline const QString kSzv64File = QStringLiteral("сзв-6-4.dbf");      // formats СЗВ-6-4 and 2014
inline const QString kPeriodsFile = QStringLiteral("стаж.dbf");       // periods of work

// Every file name of the report, whatever the format: a run removes those its format lacks.
const QStringList& allFiles();

// A format's files in the order they are created.
QStringList filesOf(Format format);

// The field list of one of the format's files (empty for a file the format lacks).
QList<dbf::Field> fieldsOf(Format format, const QString& file);

// The months as the monthly tables name them ("January" … "Juny" … "Oktober" …).
const QStringList& monthFieldNames();

} // namespace pfr
