#pragma once

#include <QString>

// The standard texts that F3 in the passport window fills in: most of the staff were born, live
// and got their passports where the employer is. They belong to the employer, so the settings
// keep them per employer number (key "Passport": Settlement<n>, District<n>, Region<n>,
// Issuer<n>, Street<n>); a value that is missing takes its default.
namespace passport {

struct StandardTexts {
    QString settlement; // the employer's settlement, without its kind
    QString district;   // its district, without "Р-Н"
    QString region;     // "ИВАНОВСКАЯ ОБЛАСТЬ"
    QString issuer;     // the passport office of the district
    QString street;     // the standard street name
};

inline const QString kPassportKey = QStringLiteral("Passport");

StandardTexts defaultStandardTexts();
StandardTexts standardTexts(int employer);
void writeStandardTexts(int employer, const StandardTexts& texts);

// The hint of the district field, with the employer's own district as the example.
QString districtHint(const StandardTexts& texts);

} // namespace passport
