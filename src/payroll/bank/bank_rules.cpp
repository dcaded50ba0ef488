/*
 * Builds the texts of the bank's payment documents from plain values, with no database access.
 * documentDescription and parseDescription share the month list and the dd.MM.yyyy form, so a
 * description written by one is read back by the other, and the two must change together. The
 * header, payment and total records are lists of field texts in the order A, B, C…, which the
 * exporter maps to fields by position. fillExchangeHeader pairs placeholders and values by index,
 * so placeholders() and its values list must keep the same order.
 */
#include "payroll/bank/bank_rules.h"

#include "data/helpers/calendar.h"
#include "payroll/card/salary_card.h"

#include <QRegularExpression>

namespace bank {

// The month's number is its index plus one, both when writing and when parsing descriptions;
// renaming an entry leaves already stored descriptions unparseable.
const QStringList& monthNames() {
    static const QStringList names{QStringLiteral("Январь"),   QStringLiteral("Февраль"), QStringLiteral("Март"),
                                   QStringLiteral("Апрель"),   QStringLiteral("Май"),     QStringLiteral("Июнь"),
                                   QStringLiteral("Июль"),     QStringLiteral("Август"),  QStringLiteral("Сентябрь"),
                                   QStringLiteral("Октябрь"),  QStringLiteral("Ноябрь"),  QStringLiteral("Декабрь")};
    return names;
}

const QStringList& paymentBases() {
    static const QStringList bases{QStringLiteral("Аванс"), QStringLiteral("Заработная плата"),
                                   QStringLiteral("Премия"), QStringLiteral("Доп. платеж")};
    return bases;
}

// An out-of-range month leaves the name empty, and such a description does not parse back: the
// pattern needs at least one non-blank character before the colon.
QString documentDescription(int year, int month, const QString& basis, const QDate& date) {
    const QString monthName = month >= 1 && month <= 12 ? monthNames().at(month - 1) : QString();
    return QString::number(year) + u' ' + monthName + QStringLiteral(": ") + basis + QStringLiteral(" / ") +
           date.toString(QStringLiteral("dd.MM.yyyy"));
}

// The month is found by its index in monthNames: an unknown name gives indexOf -1, hence month 0,
// and nothing is returned. A date such as 31.02.2012 fits the pattern but makes an invalid QDate
// and is refused too.
std::optional<DocumentParts> parseDescription(const QString& description) {
    static const QRegularExpression form(QStringLiteral("^(\\d{4}) (\\S+): (.+) / (\\d{2}\\.\\d{2}\\.\\d{4})$"));
    const QRegularExpressionMatch m = form.match(description.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    DocumentParts parts{m.captured(1).toInt(), int(monthNames().indexOf(m.captured(2))) + 1, m.captured(3),
                        QDate::fromString(m.captured(4), QStringLiteral("dd.MM.yyyy"))};
    if (parts.month < 1 || !parts.date.isValid())
        return std::nullopt;
    return parts;
}

// Only the first character is upper-cased and the rest lowered, so "ИВАН-ПЕТР" becomes
// "Иван-петр".
QString capitalized(const QString& name) {
    const QString t = name.trimmed();
    return t.isEmpty() ? t : t.left(1).toUpper() + t.mid(1).toLower();
}

// The file number is padded to three digits but never cut: file 7 gives "007", file 1234 stays
// "1234". With bank number 4127, file 7 gives "b734127007".
QString registerFileName(int bankNumber, int fileNumber) {
    return QStringLiteral("b73") + QString::number(bankNumber) + QStringLiteral("%1").arg(fileNumber, 3, 10, QChar(u'0'));
}

// The caller passes the first payment line's account, so that one account alone decides the suffix
// for the whole register.
QString bankOfficeLine(const QString& bankOffice, const QString& firstAccount) {
    const QString account = firstAccount.trimmed();
    if (account.startsWith(QStringLiteral("408")))
        return bankOffice + QStringLiteral("/063");
    if (account.startsWith(QStringLiteral("423")))
        return bankOffice + QStringLiteral("/066");
    return QString();
}

QString PaymentLine::fullName() const {
    return QStringList{surname.trimmed(), firstName.trimmed(), patronymic.trimmed()}.join(u' ').simplified();
}

// The ok flag refuses "12a" and a blank number, while " 12 " passes after trimming. Zero and
// negative numbers are refused too.
QString paymentOrderProblem(const PaymentOrder& order) {
    bool ok = false;
    const int number = order.number.trimmed().toInt(&ok);
    if (!ok || number <= 0)
        return QStringLiteral("Проверьте номер платежного поручения - не должно быть пустого значения");
    if (!order.date.isValid())
        return QStringLiteral("Проверьте дату платежного поручения");
    return QString();
}

// Called after the tab's order has been completed from the stored requisites, so it fails only
// when a setting is empty in both places. The caller dereferences bankNumber after this check, so
// the number must be set and above 0.
QString registerRequisitesProblem(const PaymentOrder& order) {
    if (!order.bankNumber || *order.bankNumber <= 0)
        return QStringLiteral("Не задан номер организации в системе расчетов банка (реквизит SB_NOMER работодателя, "
                              "поле «номер организации в системе расчетов банка» на вкладке «СберБанк»): "
                              "реестр не записан");
    if (order.bankOffice.trimmed().isEmpty())
        return QStringLiteral("Не задано отделение банка (реквизит SB_BANK работодателя, поле «Сбербанк:» на вкладке "
                              "«СберБанк»): реестр не записан");
    return QString();
}

// Always six records in fixed order. Fields a record does not reach stay blank. The first record
// is empty when the first account starts with neither 408 nor 423.
QList<RegisterRecord> registerHeader(const PaymentOrder& order, const QString& firstAccount) {
    const auto day = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    return {
        {bankOfficeLine(order.bankOffice, firstAccount)},
        {QStringLiteral("к платежному поручению N"), order.number.trimmed(), QStringLiteral("от"), day(order.date)},
        {QStringLiteral("Зачисление"), QStringLiteral("01")},
        // The caption is one character wider than its field; the register has always held its
        // first 30, which is no news to the office and is not warned of.
        {QStringLiteral("Наименование (ОГРН) предприятия").left(kRegisterFieldWidth),
         order.ogrn.trimmed() + u' ' + order.employerName.trimmed(), order.account},
        {QStringLiteral("По договору:"), order.contractNumber, QStringLiteral("от"), day(order.contractDate)},
        {QStringLiteral("N п/п"), QStringLiteral("Номер счета"), QStringLiteral("Фамилия"), QStringLiteral("Имя"),
         QStringLiteral("Отчество"), QStringLiteral("Сумма"), QStringLiteral("Примечание")},
    };
}

// The amount is rounded to kopecks here as well, so each printed figure equals what the caller
// adds to the total.
RegisterRecord registerLine(int number, const PaymentLine& line) {
    return {QString::number(number), line.account.trimmed(), capitalized(line.surname), capitalized(line.firstName),
            capitalized(line.patronymic), card::kopecks(line.amount).toString(2)};
}

// "ИТОГО:" sits under the account column (B) and the total under the amount column (F), matching
// registerLine's layout.
RegisterRecord registerTotal(Money total) {
    return {QString(), QStringLiteral("ИТОГО:"), QString(), QString(), QString(), total.toString(2)};
}

namespace {

// toHtmlEscaped covers only & < > ", so the apostrophe is replaced by hand as well, and a value
// may then stand in a single-quoted attribute too.
QString xmlEscaped(const QString& value) {
    QString s = value.toHtmlEscaped(); // & < > "
    return s.replace(u'\'', QStringLiteral("&apos;"));
}

// The i-th placeholder receives the i-th value built in fillExchangeHeader.
const QStringList& placeholders() {
    static const QStringList names{QStringLiteral("%DATA_START%"), QStringLiteral("%DATA_END%"),
                                   QStringLiteral("%INN_ORG%"), QStringLiteral("%KPP_ORG%"),
                                   QStringLiteral("%DATA_SOZD%")};
    return names;
}

} // namespace

// Each placeholder is replaced everywhere it occurs. For year 2012 and month 3, the start becomes
// "2012-03-01T00:00:00", and the end uses the same "2012-03" with the last day from DaysInMonth.
QString fillExchangeHeader(const QString& text, const ExchangeValues& v) {
    const QString yearMonth =
        QStringLiteral("%1-%2").arg(v.year, 4, 10, QChar(u'0')).arg(v.month, 2, 10, QChar(u'0'));
    const int lastDay = DaysInMonth(v.month, v.year, 31);
    const QStringList values{
        yearMonth + QStringLiteral("-01T00:00:00"),
        yearMonth + QStringLiteral("-%1T00:00:00").arg(lastDay, 2, 10, QChar(u'0')),
        v.inn.trimmed(),
        v.kpp.trimmed(),
        v.created.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")),
    };
    QString out = text;
    for (int i = 0; i < placeholders().size(); ++i)
        out.replace(placeholders().at(i), xmlEscaped(values.at(i)));
    return out;
}

// Any run of capital letters and underscores between percent signs counts, so a misspelt
// placeholder that fillExchangeHeader left alone is reported too; repeats are listed each time.
QStringList placeholdersIn(const QString& text) {
    QStringList found;
    static const QRegularExpression any(QStringLiteral("%[A-Z_]+%"));
    for (auto it = any.globalMatch(text); it.hasNext();)
        found.append(it.next().captured());
    return found;
}

// The month is padded to two digits and the year is not: 2012 and 3 give "ExportTo1C_2012_03.xml".
QString exchangeFileName(int year, int month) {
    return QStringLiteral("ExportTo1C_%1_%2.xml").arg(year).arg(month, 2, 10, QChar(u'0'));
}

} // namespace bank
