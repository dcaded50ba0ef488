// Check digits of insurance numbers and INNs: the rule's own worked example, the remainder-100
// case, and taxpayer numbers of real organisations.
#include "personnel/check_digits.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

struct InsuranceCase {
    const char* number;
    const char* checkText; // what the nine digits call for
    bool valid;            // the whole text as typed
};

TEST(CheckDigits, InsuranceNumbers) {
    const InsuranceCase cases[] = {
        {"112-233-445 95", "95", true},  // 9+8+14+12+15+12+12+8+5 = 95
        {"112-233-445 59", "95", false}, // any other check number is refused
        {"100-018-999 00", "00", true},  // sum 100 = 101*0 + 100
        {"007-998-190 00", "00", true},  // sum 201 = 101*1 + 100
        {"579-989-202 00", "00", true},  // sum 302 = 101*2 + 100
        {"579-989-202 10", "00", false}, // "100" is not cut to its last two digits
        {"000-048-986 00", "00", true},  // sum 101: remainder 0
        {"002-618-225 01", "01", true},  // sum 102: remainders below 10 get a leading zero
        {"11A-233-445 95", "XX", false}, // a letter among the nine digits matches nothing
        {"112-233-445", "95", false},    // no check number typed
        {"112233445 95", "XX", false},   // no hyphens: the digits are not where the form puts them
        {"112-233-445-95", "95", false}, // the check number follows a blank
    };
    for (const InsuranceCase& c : cases) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(insuranceCheckText(QString::fromUtf8(c.number)), QString::fromUtf8(c.checkText));
        EXPECT_EQ(isValidInsuranceNumber(QString::fromUtf8(c.number)), c.valid);
    }
}

TEST(CheckDigits, InsuranceNumberIsCompletedWithItsCheckText) {
    EXPECT_EQ(completeInsuranceNumber(QStringLiteral("112233445")), QStringLiteral("112-233-445 95"));
    EXPECT_EQ(completeInsuranceNumber(QStringLiteral("007998190")), QStringLiteral("007-998-190 00"));
    EXPECT_THROW(completeInsuranceNumber(QStringLiteral("11223344")), std::invalid_argument);
    EXPECT_THROW(completeInsuranceNumber(QStringLiteral("11223344x")), std::invalid_argument);
}

struct InnCase {
    const char* inn;
    bool person; // validated as a person's (12 digits) or an employer's (10 digits)
    bool valid;
};

TEST(CheckDigits, Inns) {
    const InnCase cases[] = {
        {"7707083893", false, true}, // a large bank
        {"7830002293", false, true},
        {"7736207543", false, true},
        {"7707083894", false, false}, // last digit changed
        {"770708389", false, false},  // too short
        {"500100732259", true, true},
        {"526317984689", true, true},
        {"500100732258", true, false}, // twelfth digit wrong
        {"500100732269", true, false}, // eleventh digit wrong
        {"7707083893", true, false},   // an employer's INN is too short for a person
        {"50010073225a", true, false},
        {"５00100732259", true, false}, // a full-width digit is not a digit of the number
    };
    for (const InnCase& c : cases) {
        SCOPED_TRACE(c.inn);
        const QString inn = QString::fromUtf8(c.inn);
        EXPECT_EQ(c.person ? isValidPersonInn(inn) : isValidEmployerInn(inn), c.valid);
    }
}

TEST(CheckDigits, InnsAreCompletedWithTheirCheckDigits) {
    EXPECT_EQ(completePersonInn(QStringLiteral("5001007322")), QStringLiteral("500100732259"));
    EXPECT_EQ(completeEmployerInn(QStringLiteral("770708389")), QStringLiteral("7707083893"));
    EXPECT_THROW(completePersonInn(QStringLiteral("372200")), std::invalid_argument);
    EXPECT_THROW(completeEmployerInn(QStringLiteral("3722000001")), std::invalid_argument);
}

} // namespace
