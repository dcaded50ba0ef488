#pragma once

#include <QString>

// Check digits of the two numbers every person carries: the pension-fund insurance number
// ("ddd-ddd-ddd dd") and the taxpayer number (INN: 12 digits for a person, 10 for an employer).

// The check text the nine digits of an insurance number call for. The digits stand at positions
// 1-3, 5-7 and 9-11 of the "ddd-ddd-ddd dd" form. Their weighted sum (weights 9 down to 1) is taken
// modulo 101 and written with two digits; a remainder of 100 gives "00". A non-digit among the
// nine gives "XX", which no typed check number matches.
QString insuranceCheckText(const QString& number);

// True when the text has the full form "ddd-ddd-ddd dd" and its last two digits are the check text.
bool isValidInsuranceNumber(const QString& number);

// "ddd-ddd-ddd dd" from nine digits, with their check text appended. Throws std::invalid_argument
// unless given exactly nine digits.
QString completeInsuranceNumber(const QString& nineDigits);

// A person's INN: twelve digits whose last two are the check digits of the first ten.
bool isValidPersonInn(const QString& inn);
// An employer's INN: ten digits whose last is the check digit of the first nine.
bool isValidEmployerInn(const QString& inn);

// The full INN from its digits without the check digits (ten for a person, nine for an employer).
// Throw std::invalid_argument for anything else.
QString completePersonInn(const QString& tenDigits);
QString completeEmployerInn(const QString& nineDigits);
