#pragma once

#include "core/money.h"
#include "filing/ndfl/ndfl_layouts.h"
#include "reports/report_result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TDM;

// The export to the tax inspection's program "Налогоплательщик ЮЛ": the DBF tables of the year's
// layout in the export folder (the 2012 layout in its subfolder Export_UL), one certificate per
// employee with income of the year and employer, read from the income-tax registers. The tab
// "Отчет в ГНИ" and `veltron-cli export-ndfl` run it.
//
// The tables are one filing: written under temporary names and moved into place together, so an
// error leaves the previous set. A table the tax program left in the folder keeps its own field
// list; a missing one is made with ours. A text longer than its field is cut and listed in the
// warnings; an identifier (INN, insurance number, KPP) that does not fit stops the export.
namespace ndfl {

struct NdflExportRequest {
    int year = 0;
    int employer = 0; // RABOTODAT.IDN
    Layout layout = Layout::Y2012;
    QString exportDir;
    QString inspection = QStringLiteral("3711"); // the receiving tax office (N2 of the 2012 layout)
    // The 2005 layout drops the district from the addresses of this settlement (the employer's own).
    QString ownTown;
    QDate today = QDate::currentDate(); // N1
    std::function<void(int)> announce;      // the number of employees, before anything is written
    std::function<void(int, int)> progress; // (position from 1, number of employees)
};

struct NdflExportResult {
    ReportResult files; // the tables written, or why none was
    int exported = 0;   // certificates (employees)
    int incomeRows = 0; // income rows written
    Money income;       // the sum of SUMNAC written
    QStringList warnings; // texts cut to their field

    bool ok() const { return files.ok(); }
};

// Refuses an inspection code that is not four digits.
bool validInspectionCode(const QString& code);

NdflExportResult writeNdflExport(TDM& dm, const NdflExportRequest& request);

// The 2005 layout's own settlement: the setting Common\NdflOwnTown.
QString ownTownSetting();

// "Записей для выгрузки - N", what the tab says before the run.
QString countMessage(int count);

// The 2005 layout's address: with `town` in it, the fourth comma-separated element is dropped.
QString address2005(const QString& adPfr, const QString& town);

} // namespace ndfl
