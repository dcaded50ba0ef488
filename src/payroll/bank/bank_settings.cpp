#include "payroll/bank/bank_settings.h"

#include "core/paths.h"
#include "core/registry.h"
#include "core/settings_defaults.h"
#include "reports/template_paths.h"

namespace bank {

namespace {

QString setting(const QString& name, const QString& fallback) {
    return Registry().readString(reg::Common, name, fallback);
}

} // namespace

QString registerFolder() { return setting(QStringLiteral("ExportDBF"), defaults::paths().exportDbf); }
QString accountListFolder() { return setting(QStringLiteral("Bank_XML_Dir"), paths::dataDir()); }
QString bankBranch() { return setting(QStringLiteral("Bank_Branch"), QStringLiteral("8640")); }
QString bankBik() { return setting(QStringLiteral("Bank_BIK"), QStringLiteral("043469623")); }
QString accountListDocumentId() { return setting(QStringLiteral("Bank_Doc_Id"), QStringLiteral("1")); }
QString exchangeTemplate() {
    // Looked up where the other templates are, so that the one folder setup installs into is the
    // one read (the folder's case included).
    return setting(QStringLiteral("Exchange_Template"),
                   findTemplate(configuredFormsDir(), QStringLiteral("XML/сшо шапка.xml")));
}
QString exchangeFolder() {
    return setting(QStringLiteral("Exchange_Dir"), paths::dataPath(QStringLiteral("Database/Отчеты")));
}
QString exchangeHeaderFile() {
    return setting(QStringLiteral("Exchange_Header"), paths::dataPath(QStringLiteral("шапка.xml")));
}

void rememberRegisterNumber(int next) {
    try {
        Registry().write(reg::Common, QStringLiteral("Nom_File_Sberbank"), next);
    } catch (const std::exception&) {
        // The workstation's copy of the counter is a convenience; the employer's counter in the
        // database is the one that names the files.
    }
}

} // namespace bank
