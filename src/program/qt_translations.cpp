#include "program/qt_translations.h"

#include "core/logs.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

bool installQtTranslations() {
    // "qt" is the catalogue that pulls in qtbase's; the clerk's language is Russian whatever the
    // machine's locale says.
    auto* translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qt"), QStringLiteral("_"),
                          folder) ||
        !QCoreApplication::installTranslator(translator)) {
        delete translator;
        WriteErrorLog(QStringLiteral("Qt's Russian translations were not found in ") + folder);
        return false;
    }
    return true;
}
