#pragma once

#include "exports/dbf/field.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The tables the tax inspection's program "Налогоплательщик ЮЛ" imports: three layouts, chosen by
// the year, each with its file names and the field list of each file (names, types, widths and
// decimals). Every text of them is in the DOS code page (CP866).
namespace ndfl {

enum class Layout { Y2005, Y2006, Y2012 };

// The layout of a year: 2005 its own; from 2011, when the children's deductions took the codes
// 114–125, the 2012 one; every other year 2006.
Layout layoutOfYear(int year);
// "2005", "2006", "2012" (the batch tool's --layout).
std::optional<Layout> layoutOfKey(const QString& key);
QString layoutKey(Layout layout);

// The 2005 and 2006 layouts live in this subfolder of the export folder, apart from the other
// exports' tables (the work-history conversion writes a pers0001.dbf of its own).
inline const QString kFolderOld = QStringLiteral("NDFL");
inline const QString kPeopleFile = QStringLiteral("pers0001.dbf");
inline const QString kIncomeFile = QStringLiteral("DOXN0001.dbf");
inline const QString kDeductionFile = QStringLiteral("LGOT0001.dbf");
// The 2012 layout lives in this subfolder of the export folder.
inline const QString kFolder2012 = QStringLiteral("Export_UL");
inline const QString kCertificateFile = QStringLiteral("doc1.dbf"); // one per employee
inline const QString kMonthIncomeFile = QStringLiteral("doc2.dbf"); // one per income row
inline const QString kStandardFile = QStringLiteral("doc3.dbf");    // standard deductions by code
inline const QString kOtherDeductionFile = QStringLiteral("doc4.dbf"); // deductions of income rows

// The layout's files, relative to the export folder, in the order they are written.
QStringList filesOf(Layout layout);
// The layout's folder under the export folder.
QString folderOf(Layout layout);
// The field list of one of the layout's files (given as filesOf names it).
QList<dbf::Field> fieldsOf(Layout layout, const QString& file);

// The deduction codes whose counts the 2012 certificates carry (the children's deductions, the
// first and second child included), in the order of their rows.
const QList<int>& childDeductionCodes();

// The children's deduction codes a layout has a place for: the 2005 and 2006 layouts 108–111
// (LGOT0001's KOL108 … KOL111), the 2012 layout 114–125 (doc3).
const QList<int>& deductionCodesOf(Layout layout);
// The children's deduction codes of a year: up to 2010 108–111, from 2011 114–125.
const QList<int>& deductionCodesOfYear(int year);
// Why a layout cannot carry a year's certificates (it has no place for the year's deduction
// codes), naming the layout that can; empty when it can.
QString layoutRefusal(Layout layout, int year);

} // namespace ndfl
