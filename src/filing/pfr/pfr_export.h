#pragma once

#include "core/money.h"
#include "filing/left_out.h"
#include "filing/pfr/pfr_rules.h"
#include "reports/report_result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <functional>

class TDM;

// The personified report to the pension fund: the DBF tables of the chosen format in the export
// folder, one row per insured employee of the employer, read from the year's persons, social-tax
// rows and work periods. The tab "Отчет в ПФР" and `veltron-cli export-pfr` run it.
//
// The tables are one filing: written under temporary names and moved into place only when all
// are complete, so an error leaves the previous set; the files of the report that the format
// does not write (left by a run in another format) are removed once the new set is in place.
// Text is in the Windows code page (CP1251, language driver 201).
namespace pfr {

struct PfrExportRequest {
    int year = 0;     // the reporting year: of the rows read and of the Year fields
    int employer = 0; // RABOTODAT.IDN
    Period period;
    bool wholeYear = false; // "в целом": the sums and periods of the whole year
    Format format = Format::From2014;
    QString exportDir;
    QDate today = QDate::currentDate(); // Datazap, Dzap
    // Called after each employee of the list: (position from 1, number of employees).
    std::function<void(int, int)> progress;
};

// An employee the report leaves out of its tables, and why; his income is his pay (VSEGO) of the
// months the report sums.
using LeftOut = filing::LeftOut;

struct PfrExportResult {
    // The tables written, or why none was: a report with no one in it writes nothing and says so.
    ReportResult files;
    Money insuranceTotal; // SFPFRI of every row of the summary
    Money fundedTotal;    // SFPFRA
    int exported = 0;     // employees with rows in the people's table
    QList<LeftOut> leftOut;

    bool ok() const { return files.ok(); }
    bool hasDataToMend() const;
};

PfrExportResult writePfrExport(TDM& dm, const PfrExportRequest& request);

// What the tab shows at the end of a run that wrote its files: the totals of the format (none for
// format 4), then the employees left out with their reasons.
QString closingMessage(Format format, const PfrExportResult& result);

} // namespace pfr
