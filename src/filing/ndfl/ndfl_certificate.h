#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDM;

// The income certificate "2-НДФЛ": the template "ФОРМА 2-НДФЛ.ods" of the forms folder filled
// for one employee (or for each employee with income of the year and employer) from the
// income-tax registers, the same rows and rules as the export to the tax program, and saved in
// the forms folder's subfolder "2-НДФЛ" as "<fio>_<year>_<month>.ods". The payroll page's button
// "2-НДФЛ" and `veltron-cli ndfl2` make it.
namespace ndfl {

inline const QString kCertificateTemplate = QStringLiteral("ФОРМА 2-НДФЛ.ods");
inline const QString kCertificateFolder = QStringLiteral("2-НДФЛ");

struct CertificateRequest {
    int year = 0;
    int month = 0; // the working month, in the file name
    int employer = 0;
    std::optional<int> idn; // one employee; all with income of the year and employer when empty
    QString formsDir;       // where the template is found and the certificates saved
    QDate today = QDate::currentDate();
};

// The paths saved, or why none was (the template unusable, no income, a database error).
ReportResult writeCertificates(TDM& dm, const CertificateRequest& request);

// "Документ \"2-НДФЛ\" сохранён в " + line break + path.
QString certificateSavedMessage(const QString& path);

} // namespace ndfl
