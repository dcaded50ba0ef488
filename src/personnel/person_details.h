#pragma once

#include <QString>

#include <functional>

// What the detail panel of the personnel page says about the selected person, from the columns
// of the personnel list (ADRESSES and PASP joined to the person). `field` gives a column's
// value as text by its name; missing or empty parts are left out.
struct PersonDetails {
    QString placeOfBirth; // MESTO_R1 … MESTO_R3
    QString passport;     // series, number, date and issuer
    QString address;      // the registration address, or the address line when it is not split
};
PersonDetails personDetails(const std::function<QString(const QString& column)>& field);
