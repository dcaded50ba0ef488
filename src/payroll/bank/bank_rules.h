#pragma once

#include "core/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The arithmetic and texts of the bank's payment documents, without SQL or windows: the
// document's description, the register file's name and records, the employees' names as the bank
// wants them, the placeholders of the accounting exchange header.
namespace bank {

// The month names of the tab's list, "Январь" … "Декабрь".
const QStringList& monthNames();
// The bases of the tab's list: "Аванс", "Заработная плата", "Премия", "Доп. платеж".
const QStringList& paymentBases();

// The description that identifies a payment document:
// "2012 Март: Заработная плата / 05.04.2012". The date is always dd.mm.yyyy, whatever the
// desktop's locale, so that the same document is found again on every workstation.
QString documentDescription(int year, int month, const QString& basis, const QDate& date);

// The parts of a description ("2012 Март: Заработная плата / 05.04.2012"); nothing for a text
// of another form.
struct DocumentParts {
    int year = 0;
    int month = 0; // 1 … 12
    QString basis;
    QDate date;
};
std::optional<DocumentParts> parseDescription(const QString& description);

// "ИВАНОВ" and "иванов" become "Иванов"; blanks around are trimmed.
QString capitalized(const QString& name);

// The register file's name: "b73" + the employer's number in the bank's system + the file
// number with at least three digits ("b734127007").
QString registerFileName(int bankNumber, int fileNumber);

// The first header record's text: the bank office's name with "/063" for an account beginning
// with "408", "/066" for one beginning with "423"; empty for any other account.
QString bankOfficeLine(const QString& bankOffice, const QString& firstAccount);

// One payment of a document as the register and the export list it.
struct PaymentLine {
    int idn = 0;
    QString surname, firstName, patronymic, account;
    Money amount;
    QString fullName() const; // "Иванов Иван Иванович" as stored, trimmed
};

// The payment-order fields of the tab that the register's header shows.
struct PaymentOrder {
    QString number;   // "Номер": a whole number above 0
    QDate date;       // "от"
    QString bankOffice, ogrn, employerName, account, contractNumber;
    QDate contractDate;
    std::optional<int> bankNumber; // "номер организации в системе расчетов банка": names the file
};

// Why the payment order cannot be exported: an empty or non-numeric number, no date. Empty when
// it can.
QString paymentOrderProblem(const PaymentOrder& order);
// Amounts of a document are in kopecks (card::kopecks, halves away from zero), as the bank
// transfers them and the register prints them; every total of a document adds up its amounts so
// rounded.
// Why the employer's bank details (the tab's, completed from the stored ones) cannot make a
// register the bank accepts: no number of the employer in the bank's system (the file's name is
// made of it) or no bank office (the first header record). Names the missing setting; empty when
// they can.
QString registerRequisitesProblem(const PaymentOrder& order);


// The seven text fields A … G of one register record, each kRegisterFieldWidth wide; empty fields
// stay blank.
inline constexpr int kRegisterFieldWidth = 30;
using RegisterRecord = QList<QString>;
// The six header records of the register.
QList<RegisterRecord> registerHeader(const PaymentOrder& order, const QString& firstAccount);
// One payment's record (line number from 1) and the total record.
RegisterRecord registerLine(int number, const PaymentLine& line);
RegisterRecord registerTotal(Money total);

// The accounting exchange header: every occurrence of each placeholder in `text` replaced by its
// value, XML-escaped. The placeholders are %DATA_START%, %DATA_END%, %INN_ORG%, %KPP_ORG% and
// %DATA_SOZD%.
struct ExchangeValues {
    int year = 0, month = 0;
    QString inn, kpp;
    QDateTime created;
};
QString fillExchangeHeader(const QString& text, const ExchangeValues& values);
// The placeholders a text still holds (none after fillExchangeHeader).
QStringList placeholdersIn(const QString& text);
// "ExportTo1C_2012_03.xml".
QString exchangeFileName(int year, int month);

} // namespace bank
