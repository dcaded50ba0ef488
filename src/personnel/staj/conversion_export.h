#pragma once

#include "personnel/staj/conversion_settings.h"
#include "reports/report_result.h"

#include <QStringList>

class TDM;

// The export of the conversion of pension rights: UPI.DBF (the employer) in the conversion
// program's base folder, pers0001.dbf (the employer's people of the year whose conversion periods
// are complete) and TRSTA.DBF (their periods, by employee and date) in the conversion's own
// export folder (conversion_settings.h). The three are one filing: written under temporary names
// and moved into place only when all are complete, so a failure leaves the previous three. A
// table already in place keeps its order when it has our fields (the conversion program's blank
// form) and is replaced by ours when it has any other field list. Text in CP866.
//
// The employer's full name goes into NAORG when it fits, else its short name; the names of
// organisations, professions and the director's post too long for their fields are cut; each of
// these is said in `warnings`. People with complete periods but no passport or address row are
// left out and named in `leftOut`. Nobody to export writes nothing.
namespace staj {

struct ConversionExportRequest {
    int year = 0;
    int employer = 0; // RABOTODAT.IDN
    QString exportDir;
    QString baseDir;
    UpiRequisites requisites;
};

// The three files written (UPI, people, periods), or why none was: the clerk's reason from the
// DBF layer (the field and value that did not fit, the disk that is full), or the database's
// message.
struct ConversionExportResult : ReportResult {
    QStringList warnings; // every name taken in place of another and every text cut, by table and person
    QStringList leftOut;  // "Фамилия Имя Отчество: why", of those not exported
};

// Shows nothing.
ConversionExportResult writeConversionFiles(TDM& dm, const ConversionExportRequest& request);

// The request for the session's year and employer with the settings' folders and requisites.
ConversionExportRequest sessionConversionRequest();

// What the window says after an export that wrote its files: the people left out and the
// warnings, each on a line; empty when there is nothing to say.
QString conversionReport(const ConversionExportResult& result);

} // namespace staj
