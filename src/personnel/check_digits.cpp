/*
 * Computes and checks the check digits of insurance numbers and of person and employer INNs. Each
 * public function tests the text's shape first, then compares it with freshly computed check
 * digits or appends them. Both INN kinds share innCheckDigit, with one weight table per digit
 * count. digitAt subtracts '0' from the code unit, so callers must have confirmed ASCII digits
 * first.
 */
#include "personnel/check_digits.h"

#include <algorithm>
#include <array>
#include <span>
#include <stdexcept>

namespace {

// Only the ASCII digits count: QChar::isDigit also accepts the digits of other scripts.
bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(const QString& text) {
    return std::all_of(text.begin(), text.end(), isDigit);
}

int digitAt(const QString& text, qsizetype i) {
    return text.at(i).unicode() - u'0';
}

// One INN check digit: the weighted sum of the leading digits, modulo 11, modulo 10.
QChar innCheckDigit(const QString& digits, std::span<const int> weights) {
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i)
        sum += weights[i] * digitAt(digits, qsizetype(i));
    // A remainder of 10 becomes 0: a sum of 54 gives 54 % 11 = 10, then 0.
    return QChar(u'0' + sum % 11 % 10);
}

constexpr std::array<int, 9> kEmployerWeights{2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::array<int, 10> kPersonWeights11{7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
constexpr std::array<int, 11> kPersonWeights12{3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};

QString withPersonCheckDigits(QString digits) {
    digits += innCheckDigit(digits, kPersonWeights11);
    // The second digit weighs eleven digits, including the first check digit appended just above,
    // so these two steps must keep their order.
    digits += innCheckDigit(digits, kPersonWeights12);
    return digits;
}

QString withEmployerCheckDigit(QString digits) {
    digits += innCheckDigit(digits, kEmployerWeights);
    return digits;
}

} // namespace

QString insuranceCheckText(const QString& number) {
    // Positions of the nine digits in "ddd-ddd-ddd dd", counted from 0.
    constexpr std::array<int, 9> positions{0, 1, 2, 4, 5, 6, 8, 9, 10};
    int sum = 0;
    for (size_t i = 0; i < positions.size(); ++i) {
        const qsizetype at = positions[i];
        if (at >= number.size() || !isDigit(number.at(at)))
            return QStringLiteral("XX");
        // The body 112-233-445 gives 9·1+8·1+7·2+6·2+5·3+4·3+3·4+2·4+1·5 = 95, so its check text
        // is "95".
        sum += int(9 - i) * digitAt(number, at);
    }
    const int rest = sum % 101;
    // A sum of 101 also gives remainder 0, so it produces "00", the same as a remainder of 100.
    return rest == 100 ? QStringLiteral("00") : QStringLiteral("%1").arg(rest, 2, 10, QChar(u'0'));
}

bool isValidInsuranceNumber(const QString& number) {
    // The size test comes first, so the at() calls stay in range.
    if (number.size() != 14 || number.at(3) != u'-' || number.at(7) != u'-' || number.at(11) != u' ')
        return false;
    const QString check = number.mid(12);
    return allDigits(check) && check == insuranceCheckText(number);
}

QString completeInsuranceNumber(const QString& nineDigits) {
    if (nineDigits.size() != 9 || !allDigits(nineDigits))
        throw std::invalid_argument("an insurance number needs nine digits");
    const QString body = nineDigits.left(3) + u'-' + nineDigits.mid(3, 3) + u'-' + nineDigits.mid(6, 3);
    return body + u' ' + insuranceCheckText(body);
}

bool isValidPersonInn(const QString& inn) {
    // Rebuilding the check digits from the first ten digits and comparing the whole text checks
    // both digits at once.
    return inn.size() == 12 && allDigits(inn) && withPersonCheckDigits(inn.left(10)) == inn;
}

bool isValidEmployerInn(const QString& inn) {
    return inn.size() == 10 && allDigits(inn) && withEmployerCheckDigit(inn.left(9)) == inn;
}

QString completePersonInn(const QString& tenDigits) {
    if (tenDigits.size() != 10 || !allDigits(tenDigits))
        throw std::invalid_argument("a person's INN needs ten leading digits");
    return withPersonCheckDigits(tenDigits);
}

QString completeEmployerInn(const QString& nineDigits) {
    if (nineDigits.size() != 9 || !allDigits(nineDigits))
        throw std::invalid_argument("an employer's INN needs nine leading digits");
    return withEmployerCheckDigit(nineDigits);
}
