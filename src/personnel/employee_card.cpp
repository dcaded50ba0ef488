/*
 * Field rules of the employee card that work on plain values, with no window or database: the sex
 * a patronymic implies, the age group to store, check-digit tests for the insurance number and the
 * INN, spreading a dependants count over the remaining month digits, and the one-line person text
 * for the base log. Each function takes its inputs and returns a result with no shared state, so
 * they can be called in any order.
 */
#include "personnel/employee_card.h"

#include "personnel/check_digits.h"
#include "taxes/age_group.h"

QString sexFromPatronymic(const QString& otch, const QString& current) {
    const QString t = otch.trimmed();
    if (t.isEmpty())
        return current;
    // The test is case-insensitive on the final letter only, so "Ивановна" gives "Ж" and
    // "Петрович" gives "М".
    return t.endsWith(u'а', Qt::CaseInsensitive) ? QStringLiteral("Ж") : QStringLiteral("М");
}

CardAgeGroup cardAgeGroup(const QString& pol, const QDate& dateRoj, bool adding) {
    // A result of 0 means no group fits the sex and date of birth.
    const int group = ageGroupOf(pol, dateRoj);
    if (group != 0)
        return {QString::number(group), false};
    return adding ? CardAgeGroup{QStringLiteral("1"), false} : CardAgeGroup{QStringLiteral("0"), true};
}

bool insuranceCheckFails(const QString& typed) {
    const QString t = typed.trimmed();
    if (t.size() <= 10)
        return false;
    // With the mask "ddd-ddd-ddd dd" the check digits start at index 12; a 12-character text such
    // as "123-456-789 " has an empty tail and passes.
    const QString check = t.mid(12);
    return !check.isEmpty() && check != insuranceCheckText(typed);
}

InnEntry checkInnEntry(const QString& typed) {
    const QString t = typed.trimmed();
    // Only the prefilled prefix left in the field counts as nothing entered.
    if (t.isEmpty() || t.size() == kInnPrefix.size())
        return InnEntry::Empty;
    if (t.size() < 12)
        return InnEntry::TooShort;
    return isValidPersonInn(t) ? InnEntry::Valid : InnEntry::WrongCheck;
}

QString dependantsFrom(const QString& dependants, int month, const QString& count) {
    // Pads or cuts to exactly twelve characters before any index is used.
    QString result = dependants.leftJustified(12, u'0', true);
    for (QChar& c : result)
        if (c < u'0' || c > u'9')
            c = u'0';
    const QString t = count.trimmed();
    const QChar digit = t.size() == 1 && t.at(0) >= u'0' && t.at(0) <= u'9' ? t.at(0) : QChar(u'0');
    // A month outside 1..12 changes nothing. For example, "000000000000" with month 4 and count
    // "2" gives "000222222222", and count "12" writes '0'.
    for (int m = month; m >= 1 && m <= 12; ++m)
        result[m - 1] = digit;
    return result;
}

QString personDescription(const NewEmployee& p) {
    const QString dogDate =
        p.dogDate.isValid() ? p.dogDate.toString(QStringLiteral("dd.MM.yyyy")) : QString();
    return p.fam.trimmed() + u' ' + p.ima.trimmed() + u' ' + p.otch.trimmed() + u' ' +
           p.dateRoj.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(" г.р. ") +
           QStringLiteral(" ИНН:") + p.inn.trimmed() + QStringLiteral(" ПФР:") + p.strNomer.trimmed() +
           QStringLiteral(" Инвал.:") + p.isInvalid + QStringLiteral(" Дог №:") + p.dogNom.trimmed() +
           QStringLiteral(" Дог дата:") + dogDate + QStringLiteral(" Дог выплата:") + p.dogVip;
}
