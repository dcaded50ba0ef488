/*
 * Reads the conversion export's folders and the UPI requisites from the registry into one
 * ConversionSettings. Texts of the Staj key are trimmed, and dates are parsed from the
 * day.month.year form. The export folder falls back to the KONVERT sub-folder of the common DBF
 * export folder.
 */
#include "personnel/staj/conversion_settings.h"

#include "core/paths.h"
#include "core/registry.h"
#include "core/settings_defaults.h"

#include <QDir>

namespace staj {

QString defaultConversionBaseDir() { return paths::dataPath(QStringLiteral("NP2003/BASE2003/")); }

ConversionSettings conversionSettings() {
    const Registry registry;
    const auto text = [&](const QString& name) { return registry.readString(kStajKey, name).trimmed(); };
    // Only two-digit day and month with a four-digit year parse: "05.07.2003" gives a date, while
    // "5.7.2003" or an empty text gives a null QDate.
    const auto date = [&](const QString& name) { return QDate::fromString(text(name), QStringLiteral("dd.MM.yyyy")); };
    ConversionSettings s;
    const QString exportFolder =
        registry.readString(reg::Common, QStringLiteral("ExportDBF"), defaults::paths().exportDbf);
    // A blank value, after trimming, counts as unset: with ExportDBF "D:/export" the folder
    // becomes "D:/export/KONVERT".
    s.exportDir = text(QStringLiteral("ConversionExport"));
    if (s.exportDir.isEmpty())
        s.exportDir = QDir(exportFolder).filePath(kConversionSubfolder);
    // The base folder is read untrimmed and takes defaultConversionBaseDir() when the value is
    // missing.
    s.baseDir = registry.readString(kStajKey, QStringLiteral("ConversionBase"), defaultConversionBaseDir());
    UpiRequisites& r = s.requisites;
    r.taxOffice = text(QStringLiteral("TaxOffice"));
    r.directorInn = text(QStringLiteral("DirectorInn"));
    r.directorDocument = text(QStringLiteral("DirectorDocument"));
    r.directorDocumentDate = date(QStringLiteral("DirectorDocumentDate"));
    r.directorAddress = text(QStringLiteral("DirectorAddress"));
    r.accountantInn = text(QStringLiteral("AccountantInn"));
    r.accountantDocument = text(QStringLiteral("AccountantDocument"));
    r.accountantDocumentDate = date(QStringLiteral("AccountantDocumentDate"));
    r.accountantAddress = text(QStringLiteral("AccountantAddress"));
    return s;
}

} // namespace staj
