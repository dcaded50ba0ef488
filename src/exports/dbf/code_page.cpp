/*
 * Maps the two supported code pages to and from their header language-driver values, and turns
 * text into their bytes. encode refuses rather than substitutes: an unknown converter or any
 * character without a place in the code page yields nothing.
 */
#include "exports/dbf/code_page.h"

#include <QStringEncoder>

namespace dbf {

int languageDriverOf(CodePage codePage) {
    return codePage == CodePage::Cp866 ? 38 : 201;
}

std::optional<CodePage> codePageOfLanguageDriver(int languageDriver) {
    // The reverse map is derived from languageDriverOf, so the two mappings cannot drift apart;
    // any other value, zero included, gives nothing.
    for (CodePage cp : {CodePage::Cp866, CodePage::Cp1251})
        if (languageDriverOf(cp) == languageDriver)
            return cp;
    return std::nullopt;
}

QString nameOf(CodePage codePage) {
    return codePage == CodePage::Cp866 ? QStringLiteral("CP866") : QStringLiteral("CP1251");
}

std::optional<QByteArray> encode(const QString& text, CodePage codePage) {
    // Qt's own list of encodings lacks both; its ICU backend knows them by these names.
    QStringEncoder encoder(codePage == CodePage::Cp866 ? "IBM866" : "windows-1251",
                           QStringConverter::Flag::Stateless);
    if (!encoder.isValid())
        return std::nullopt;
    QByteArray bytes = encoder.encode(text);
    if (encoder.hasError())
        return std::nullopt;
    return bytes;
}

} // namespace dbf
