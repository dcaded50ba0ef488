#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>

class TDM;

// The income-tax forms of one employee: the income certificate "2-НДФЛ" (template "ФОРМА
// 2-НДФЛ.ods") and the employer's tax card "1-НДФЛ" (template "ФОРМА 1-НДФЛ.ods"), filled for one
// employee (or for each employee with income of the year and employer) from the income-tax
// registers, the same rows and rules as the export to the tax program, and saved in the forms
// folder's subfolder of the form's name as "<fio>_<year>_<month>.ods". The payroll page's button
// "2-НДФЛ", F9 on the tab "Форма 1-НДФЛ" and `veltron-cli ndfl2` make them.
namespace ndfl {

enum class PersonForm { Certificate2, TaxCard1 };

inline const QString kCertificateTemplate = QStringLiteral("ФОРМА 2-НДФЛ.ods");
inline const QString kCertificateFolder = QStringLiteral("2-НДФЛ");
inline const QString kTaxCardTemplate = QStringLiteral("ФОРМА 1-НДФЛ.ods");
inline const QString kTaxCardFolder = QStringLiteral("1-НДФЛ");

struct CertificateRequest {
    PersonForm form = PersonForm::Certificate2;
    int year = 0;
    int month = 0; // the working month, in the file name
    int employer = 0;
    std::optional<int> idn; // one employee; all with income of the year and employer when empty
    QString formsDir;       // where the template is found and the certificates saved
    QDate today = QDate::currentDate();
};

// The paths saved, or why none was (the template unusable, no income, a database error).
ReportResult writeCertificates(TDM& dm, const CertificateRequest& request);

// "Документ \"2-НДФЛ\" сохранён в " + line break + path (the form's name).
QString certificateSavedMessage(const QString& path, PersonForm form = PersonForm::Certificate2);

} // namespace ndfl
