#pragma once

#include "core/money.h"
#include "exports/dbf/field.h"

#include <QList>
#include <QString>

#include <optional>

// The DBF file of the income-tax report of 2003, "sp2003.dbf": one record per person of the year's
// register (GNI<year>_<employer>), the texts in the Windows code page. The tax program's own blank
// table, when the export folder holds one, keeps its field list; otherwise the table is made with
// this one (widths as the register's columns; amounts N 15.2).
namespace ndfl {

inline const QString kFile2003 = QStringLiteral("sp2003.dbf");

QList<dbf::Field> fields2003();

// OBSHDOX, the total income, read from the text DOXODVID: from its sixth character, the number
// before its last point in roubles and the two digits after it in kopecks ("2000 15000.50" is
// 15000.50). An empty text is no income; a text that does not read so gives nothing.
std::optional<Money> totalIncomeOf(const QString& doxodvid);

} // namespace ndfl
