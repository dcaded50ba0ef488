#pragma once

#include "core/money.h"
#include "reports/report_result.h"

#include <QDate>
#include <QString>
#include <QStringList>

class TDM;

// Filling the DBF file of the 2003 report ("sp2003.dbf" in the export folder) from the year's
// register of the employer: the administrator's button "Импорт" and `veltron-cli export-ndfl
// --layout 2003` run it. The file is written under a temporary name and moved into place when
// complete, so an error leaves the previous file.
namespace ndfl {

inline const QString kNoRecords = QStringLiteral("Нет записей для экспорта!");

struct Ndfl2003Request {
    int year = 2003;
    int employer = 0; // RABOTODAT.IDN
    QString exportDir;
    QDate today = QDate::currentDate(); // the table's header date
};

struct Ndfl2003Result {
    ReportResult files; // the file written, or why none was ("Нет записей для экспорта!")
    int exported = 0;   // records
    Money income;       // the sum of OBSHDOX written
    QStringList warnings; // texts cut to their field
    bool ok() const { return files.ok(); }
};

Ndfl2003Result writeNdfl2003(TDM& dm, const Ndfl2003Request& request);

} // namespace ndfl
