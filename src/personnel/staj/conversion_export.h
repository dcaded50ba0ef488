#pragma once

#include "personnel/staj/conversion_settings.h"
#include "reports/report_result.h"

class TDM;

// The export of the conversion of pension rights: UPI.DBF (the employer) in the conversion
// program's base folder, pers0001.dbf (the employer's people of the year whose conversion periods
// are complete) and TRSTA.DBF (their periods, by employee and date) in the export folder. The
// three are one filing: written under temporary names and moved into place only when all are
// complete, so a failure leaves the previous three. A table already in place keeps its field
// list (the conversion program's blank form); a missing one is made from ours. Text in CP866.
namespace staj {

struct ConversionExportRequest {
    int year = 0;
    int employer = 0; // RABOTODAT.IDN
    QString exportDir;
    QString baseDir;
    UpiRequisites requisites;
};

// Shows nothing. The result lists the three files written (UPI, people, periods), or why none
// was: the clerk's reason from the DBF layer (the field and value that did not fit), or the
// database's message.
ReportResult writeConversionFiles(TDM& dm, const ConversionExportRequest& request);

// The request for the session's year and employer with the settings' folders and requisites.
ConversionExportRequest sessionConversionRequest();

} // namespace staj
