#pragma once

#include "payroll/bank/bank_rules.h"
#include "reports/report_result.h"

#include <QDate>
#include <QString>

class TDM;

// The printed forms of the bank tab, filled from templates of the forms folder and saved in its
// "Прочие": the register of a payment document ("Реестр.ods") and an employee's payment history
// ("история_выплат.ods").
namespace bank {

inline const QString kRegisterTemplate = QStringLiteral("Реестр.ods");
inline const QString kHistoryTemplate = QStringLiteral("история_выплат.ods");

struct RegisterFormRequest {
    int employer = 0;
    QString description;
    QString orderNumber;
    QDate orderDate;
    // The parts of the description that name the saved file.
    int year = 0;
    QString month, basis;
    QDate documentDate;
    QString formsDir;
};

// "Реестр - 2012 Март Заработная плата 05.04.2012 работодатель 1.ods" in "Прочие": the payments the bank
// register lists (the same lines as the export), their sum, the payment order.
ReportResult writeRegisterForm(TDM& dm, const RegisterFormRequest& request);

struct HistoryFormRequest {
    int employer = 0;
    int idn = 0;
    int year = 0;
    QString formsDir;
};

// "История выплат_<full name> (№<idn>) работодатель N.ods" in "Прочие": every transfer of the
// employee with this employer, with its date, amount and description, and their sum. The key and
// the employer keep namesakes, and one person's histories at two employers, apart.
ReportResult writeHistoryForm(TDM& dm, const HistoryFormRequest& request);
QString historyFileName(const QString& fio, int idn, int employer);

} // namespace bank
