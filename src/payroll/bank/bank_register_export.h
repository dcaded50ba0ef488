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
// the counter and the marks as they were. The move is journalled before the unit as waiting on
// the counter reaching the register's number, so a kill between the commit and the move is
// settled by the next export into the folder (or the bank page opening): the register goes into
// place when the counter says the unit committed, and is discarded when it did not.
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

// Finishes or discards a register whose export was killed between its unit and its move, by the
// file counter in `dm`. The message of why it could not (the folder busy, the database out of
// reach), else empty; nothing to do is no failure.
QString settleRegisterFolder(TDM& dm, const QString& outDir);

// "Сформирован файл PATH\r\nна общую сумму: S руб.\r\n\r\nНеобходимо подписать его и отправить в
// отделение Сбербанка." followed by the employees left out, if any.
QString registerMessage(const QString& path, const RegisterExportResult& result);

} // namespace bank
