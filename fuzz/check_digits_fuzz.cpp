// Check digits of the insurance number and the INN: what is accepted has the right form and
// digits, what is completed is accepted, and a changed check digit is refused.
#include "fuzz_check.h"
#include "personnel/check_digits.h"

#include <functional>

namespace {

bool asciiDigits(const QString& text) {
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Digits for the leading part of a number, one from each input byte.
QString digitsFrom(const uint8_t* data, size_t size, int count) {
    QString digits;
    for (int i = 0; i < count; ++i)
        digits += QChar(u'0' + (size_t(i) < size ? data[i] % 10 : 0));
    return digits;
}

// Each of the check positions, changed to every other digit, must be refused.
void checkChangedCheckDigits(const QString& valid, std::initializer_list<int> positions,
                             const std::function<bool(const QString&)>& isValid) {
    for (int at : positions)
        for (char16_t d = u'0'; d <= u'9'; ++d) {
            if (valid.at(at) == d)
                continue;
            QString changed = valid;
            changed[at] = d;
            FUZZ_CHECK(!isValid(changed), "a wrong check digit accepted: " + changed);
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = fuzz::typed(data, size);

    if (isValidPersonInn(text))
        FUZZ_CHECK(text.size() == 12 && asciiDigits(text) && completePersonInn(text.left(10)) == text,
                   "accepted person INN: " + text);
    if (isValidEmployerInn(text))
        FUZZ_CHECK(text.size() == 10 && asciiDigits(text) && completeEmployerInn(text.left(9)) == text,
                   "accepted employer INN: " + text);
    const QString check = insuranceCheckText(text);
    FUZZ_CHECK(check == u"XX" || (check.size() == 2 && asciiDigits(check)), "check text: " + check);
    if (isValidInsuranceNumber(text)) {
        const QString digits = text.left(3) + text.mid(4, 3) + text.mid(8, 3);
        FUZZ_CHECK(asciiDigits(digits) && completeInsuranceNumber(digits) == text, "accepted insurance number: " + text);
    }

    const QString inn = completePersonInn(digitsFrom(data, size, 10));
    FUZZ_CHECK(isValidPersonInn(inn), "completed person INN refused: " + inn);
    checkChangedCheckDigits(inn, {10, 11}, isValidPersonInn);

    const QString employer = completeEmployerInn(digitsFrom(data, size, 9));
    FUZZ_CHECK(isValidEmployerInn(employer), "completed employer INN refused: " + employer);
    checkChangedCheckDigits(employer, {9}, isValidEmployerInn);

    const QString insurance = completeInsuranceNumber(digitsFrom(data, size, 9));
    FUZZ_CHECK(isValidInsuranceNumber(insurance), "completed insurance number refused: " + insurance);
    checkChangedCheckDigits(insurance, {12, 13}, isValidInsuranceNumber);
    return 0;
}
