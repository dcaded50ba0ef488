#pragma once

#include "core/money.h"
#include "payroll/bank/bank_rules.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDM;
class UnitOfWork;

// The SQL of the bank payments: the employer's bank details, the transfers of a payment document
// (SBERBANK rows of one description), the employees' account numbers and the register counter.
// Every read and write of SBERBANK carries the employer, so that another employer's document of
// the same description is never counted, revoked, exported or marked.
namespace bank {

// The employer's bank details of RABOTODAT.
struct Requisites {
    QString employerName; // SB_NAIM
    QString bankOffice;   // SB_BANK
    QString ogrn;         // SB_OGRN
    QString account;      // SB_SCHET
    QString contract;     // SB_DOG
    QDate contractDate;   // SB_DATA
    std::optional<int> bankNumber; // SB_NOMER; nothing when not given
    int fileCounter = 0;  // SB_NOMER_FILE
    QString inn, kpp;
    bool exists = false;  // the employer has a row
};
Requisites readRequisites(TDM& dm, int employer);
// Stores the tab's fields (all but the counter) in one unit; false when it failed (shown).
bool saveRequisites(TDM& dm, int employer, const Requisites& r);

// The transfer of one employee in a document (the amount the tab shows), if any.
std::optional<Money> payment(TDM& dm, int employer, int idn, const QDate& date, const QString& description);
// What saving a transfer came to: stored, or not, with the reason to show when the unit did not
// fail (a failed unit has shown its own message).
struct PaymentSave {
    bool stored = false;
    QString refusal;
    explicit operator bool() const { return stored; }
};
// Replaces the employee's transfer in the document, in kopecks: deletes it, then, when the amount
// is above 0, inserts it; one unit. An amount above 0 for an employee without an account number
// is refused (nothing changes): a transfer to no account cannot be made.
PaymentSave savePayment(TDM& dm, int employer, int idn, const QDate& date, const QString& description, Money amount);

struct DocumentTotals {
    int count = 0;
    Money sum;
};
// The transfers above 0 of the document; the sum of their amounts in kopecks.
DocumentTotals documentTotals(TDM& dm, int employer, const QString& description);
// "Итоговые данные по документу:\r\nКоличество записей: N шт.\r\nОбщая сумма: S руб."
QString totalsMessage(const DocumentTotals& totals);

struct Document {
    QDate date;
    QString description;
};
// The employer's documents since 2009 with a transfer above 0, by date.
QList<Document> documents(TDM& dm, int employer);

// Marks the document's transfers revoked (OTVOD "N") in one unit; false when it failed (shown).
bool revokeDocument(TDM& dm, int employer, const QString& description);
// What the revoke message says: the payment order's number and date, the document's sum.
struct RevokedDocument {
    QString orderNumber;
    QDate orderDate;
    Money sum;
};
RevokedDocument revokedDocument(TDM& dm, int employer, const QString& description);

// The payments of the document that the register lists: above 0, of employees with an account
// number, by name.
QList<PaymentLine> registerLines(TDM& dm, int employer, const QString& description);
// The employees of the document whose payment is left out for want of an account number.
QStringList paymentsWithoutAccount(TDM& dm, int employer, const QString& description);
// Inside the export's unit: marks each listed payment with the order and stores the counter.
void markExported(UnitOfWork& u, int employer, const QString& description, const QList<PaymentLine>& lines,
                  int orderNumber, const QDate& orderDate, int fileNumber);

// Every transfer of the employee with this employer, by date (revoked ones too).
struct HistoryLine {
    QDate date;
    Money amount;
    QString description;
};
QList<HistoryLine> paymentHistory(TDM& dm, int employer, int idn);

QString accountOf(TDM& dm, int idn);
// Stores the employee's account number; false when it failed (shown).
bool setAccount(TDM& dm, int idn, const QString& account);
// SB_NOMER_FILE back to 0; false when it failed (shown).
bool resetFileCounter(TDM& dm, int employer);

// The employees of the year who work for the employer and have an account number, by name: the
// account-list file's employees.
QList<PaymentLine> employeesWithAccounts(TDM& dm, int employer, int year);

} // namespace bank
