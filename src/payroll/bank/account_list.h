#pragma once

#include "reports/report_result.h"

#include <QDate>
#include <QString>

class TDM;

// The account-list file for the bank: the employees of the year who work for the employer and
// have an account number, as XML in windows-1251, named branch + "001_" + employer + ".xml".
// Written through an XML writer (names such as ООО "Ромашка" & Ко are escaped), under a
// temporary name and renamed into place. The tab's "Экспорт л/с" and `veltron-cli export-accounts`
// run it. An employer without a row, or with nobody to list, is refused and nothing is written.
namespace bank {

struct AccountListRequest {
    int employer = 0;
    int year = 0;
    QString outDir;
    QString branch;     // the bank branch number
    QString bik;        // the bank's BIK
    QString documentId; // the fixed identifier of the primary document
    QString contract, employerName, account; // the tab's fields; the employer's stored ones when empty
    QDate today = QDate::currentDate();
};

struct AccountListResult {
    ReportResult file;
    int count = 0;
    bool ok() const { return file.ok(); }
};

QString accountListFileName(const QString& branch, int employer);
AccountListResult writeAccountList(TDM& dm, const AccountListRequest& request);

} // namespace bank
