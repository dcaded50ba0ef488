#pragma once

#include "core/money.h"
#include "payroll/bank/bank_rules.h"
#include "reports/report_result.h"

#include <QString>
#include <QStringList>

class TDM;

// The bank's salary register of one payment document: a DBF table (CP866, seven text fields A … G
// of 30) with six header records, one record per payment and the total, named
// "b73" + the employer's bank number + the file number. The tab's " Экспорт в Банк" and
// `veltron-cli export-bank` run it.
//
// One act: the payment order is checked first; the table is written under a temporary name; the
// payments' marks (order number and date) and the employer's file counter are one unit; only when
// that unit commits is the table moved into place. Any failure removes the temporary and keeps
// the counter and the marks as they were.
namespace bank {

struct RegisterExportRequest {
    int employer = 0; // RABOTODAT.IDN
    QString description;
    PaymentOrder order; // number and date; the header texts are read from the employer when empty
    QString outDir;
};

struct RegisterExportResult {
    ReportResult file;
    int fileNumber = 0;
    int count = 0;
    Money total;
    QStringList withoutAccount; // employees whose payment was left out for want of an account
    QStringList warnings;       // header texts cut to their field
    bool ok() const { return file.ok(); }
};

inline const QString kNothingToExport = QStringLiteral("Нет записей для экспорта!");

RegisterExportResult writeBankRegister(TDM& dm, const RegisterExportRequest& request);

// "Сформирован файл PATH\r\nна общую сумму: S руб.\r\n\r\nНеобходимо подписать его и отправить в
// отделение Сбербанка." followed by the employees left out, if any.
QString registerMessage(const QString& path, const RegisterExportResult& result);

} // namespace bank
