/*
 * Keeps the employer's standard passport texts in the settings under kPassportKey, one value per
 * text, with the employer number appended to the value's name. standardTexts reads each value and
 * falls back, one by one, to the matching default. writeStandardTexts stores the texts exactly as
 * given, and districtHint builds the district field's hint from them.
 */
#include "personnel/passport/standard_texts.h"

#include "core/registry.h"

namespace passport {

namespace {

// For example, ("Issuer", 12) gives "Issuer12", so each employer's texts are kept apart.
QString name(const char* value, int employer) {
    return QString::fromLatin1(value) + QString::number(employer);
}

} // namespace

StandardTexts defaultStandardTexts() {
    return {QStringLiteral("ЛЕЖНЕВО"), QStringLiteral("ЛЕЖНЕВСКИЙ"), QStringLiteral("ИВАНОВСКАЯ ОБЛАСТЬ"),
            QStringLiteral("ЛЕЖНЕВСКИМ РОВД ИВАНОВСКОЙ ОБЛАСТИ"), QStringLiteral("ЦЕНТРАЛЬНАЯ")};
}

StandardTexts standardTexts(int employer) {
    const Registry registry;
    const StandardTexts d = defaultStandardTexts();
    const auto read = [&](const char* value, const QString& fallback) {
        // Every value is trimmed and uppercased after reading, so a text written in lower case
        // comes back in upper case. A missing value's default goes through the same steps.
        return registry.readString(kPassportKey, name(value, employer), fallback).trimmed().toUpper();
    };
    return {read("Settlement", d.settlement), read("District", d.district), read("Region", d.region),
            read("Issuer", d.issuer), read("Street", d.street)};
}

void writeStandardTexts(int employer, const StandardTexts& texts) {
    Registry registry;
    registry.write(kPassportKey, name("Settlement", employer), texts.settlement);
    registry.write(kPassportKey, name("District", employer), texts.district);
    registry.write(kPassportKey, name("Region", employer), texts.region);
    registry.write(kPassportKey, name("Issuer", employer), texts.issuer);
    registry.write(kPassportKey, name("Street", employer), texts.street);
}

QString districtHint(const StandardTexts& texts) {
    return QStringLiteral("Наименование района, например: ") + texts.district +
           QStringLiteral(", если нет - пустая строка");
}

} // namespace passport
