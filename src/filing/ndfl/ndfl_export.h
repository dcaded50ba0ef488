#pragma once

#include "core/money.h"
#include "filing/left_out.h"
#include "filing/ndfl/ndfl_layouts.h"
#include "reports/report_result.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>

class TDM;

// The export to the tax inspection's program "Налогоплательщик ЮЛ": the DBF tables of the year's
// layout in the layout's own subfolder of the export folder (NDFL for the 2005 and 2006 layouts,
// Export_UL for the 2012 one), one certificate per employee with income of the year and employer,
// read from the income-tax registers. The tab "Отчет в ГНИ" and `veltron-cli export-ndfl` run it.
//
// A layout without a place for the year's children's deduction codes is refused. An employee
// without a passport or an address row is left out and listed with his income; deductions the
// layout has no place for are listed too. With no one to export, nothing is written.
//
// The tables are one filing: written under temporary names and moved into place together, so an
// error leaves the previous set. A table the tax program left in the folder with the layout's
// fields keeps its order of them; one with any other field list is replaced by ours. A text longer than its field is cut and listed in the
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
    QString folder;     // where the tables went
    int exported = 0;   // certificates (employees)
    int incomeRows = 0; // income rows written
    Money income;       // the sum of SUMNAC written
    QList<filing::LeftOut> leftOut; // employees with income not exported; their income the year's
    QStringList notCarried;         // "name: вычеты с кодами … не выгружены": no place in the layout
    QStringList warnings;           // texts cut to their field

    bool ok() const { return files.ok(); }
    // Written, but someone's data must be mended before the filing is complete.
    bool hasDataToMend() const { return filing::anyToMend(leftOut) || !notCarried.isEmpty(); }
};

// Refuses an inspection code that is not four digits.
bool validInspectionCode(const QString& code);

NdflExportResult writeNdflExport(TDM& dm, const NdflExportRequest& request);

// The 2005 layout's own settlement: the setting Common\NdflOwnTown.
QString ownTownSetting();

// "Записей для выгрузки - N", what the tab says before the run.
QString countMessage(int count);

// What the tab says at the end of a run that wrote its tables: how many certificates went where,
// then whom the files leave out, the deductions they do not carry and the texts cut.
QString closingMessage(const NdflExportResult& result);

// The 2005 layout's address: with `town` in it, the fourth comma-separated element is dropped.
QString address2005(const QString& adPfr, const QString& town);

} // namespace ndfl
