/*
 * Each Registry call opens its own QSettings on the same INI file, so nothing is cached between
 * calls and a value written by one object is seen by the next. A key is an INI group and a value
 * is "key/name". writeRegistryDefaults writes every default through write.
 */
#include "core/registry.h"

#include "core/paths.h"
#include "core/settings_defaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

#include <stdexcept>

// An empty name picks the standard registry file, so Registry() and Registry(QString()) read the
// same file.
Registry::Registry(const QString& file) : m_file(file.isEmpty() ? paths::registryFile() : file) {}

bool Registry::readable() const {
    // A missing file counts as readable: it simply has no keys yet, as on a first start.
    if (!QFileInfo::exists(m_file))
        return true;
    if (!QFileInfo(m_file).isReadable())
        return false;
    QSettings s(m_file, QSettings::IniFormat);
    // childGroups makes QSettings load the file, so status() then reports a format or access
    // error.
    s.childGroups();
    return s.status() == QSettings::NoError;
}

bool Registry::keyExists(const QString& key) const {
    if (!QFileInfo::exists(m_file))
        return false;
    QSettings s(m_file, QSettings::IniFormat);
    return s.childGroups().contains(key);
}

bool Registry::valueExists(const QString& key, const QString& name) const {
    QSettings s(m_file, QSettings::IniFormat);
    return s.contains(key + u'/' + name);
}

QString Registry::readString(const QString& key, const QString& name, const QString& fallback) const {
    QSettings s(m_file, QSettings::IniFormat);
    return s.value(key + u'/' + name, fallback).toString();
}

bool Registry::readBool(const QString& key, const QString& name, bool fallback) const {
    QSettings s(m_file, QSettings::IniFormat);
    const QVariant v = s.value(key + u'/' + name);
    if (!v.isValid())
        return fallback;
    const QString text = v.toString().trimmed().toLower();
    // Only "true" or "1", in any case and with any surrounding spaces, is true. Any other stored
    // text, such as "yes", reads as false rather than as the fallback.
    return text == u"true" || text == u"1";
}

void Registry::write(const QString& key, const QString& name, const QVariant& value) {
    QDir().mkpath(QFileInfo(m_file).absolutePath());
    {
        QSettings s(m_file, QSettings::IniFormat);
        s.setValue(key + u'/' + name, value);
        s.sync();
        // Checked after sync, since setValue alone need not touch the file.
        if (s.status() != QSettings::NoError)
            throw std::runtime_error("cannot write " + m_file.toStdString());
    }
    // Applied after the QSettings object has gone out of scope and on every write, so the file
    // ends up owner-only whether it was created here or already existed.
    QFile::setPermissions(m_file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

void writeRegistryDefaults(Registry& registry) {
    const defaults::Paths p = defaults::paths();
    // The order of the values is the order in which they have always been written.
    registry.write(reg::Common, QStringLiteral("BaseLocal"), true);
    registry.write(reg::Common, QStringLiteral("NetPath"), p.netPath);
    registry.write(reg::Common, QStringLiteral("NetKladrPath"), p.netKladrPath);
    registry.write(reg::Common, QStringLiteral("PathBase"), p.pathBase);
    registry.write(reg::Common, QStringLiteral("KladrPath"), p.kladrPath);
    registry.write(reg::Common, QStringLiteral("Log"), p.log);
    registry.write(reg::Common, QStringLiteral("ErrorSQL"), p.errorLog);
    registry.write(reg::Common, QStringLiteral("Forms"), p.forms);
    registry.write(reg::Common, QStringLiteral("FormsLocal"), p.forms);
    registry.write(reg::Common, QStringLiteral("ExportDBF"), p.exportDbf);
    registry.write(reg::Common, QStringLiteral("PathToAnket"), p.exportDbf);
    registry.write(reg::Common, QStringLiteral("CurrentYear"), defaults::CurrentYear);
    registry.write(reg::Common, QStringLiteral("BackUpDir"), p.backupDir);
    registry.write(reg::Common, QStringLiteral("Need_Drop_View"), QStringLiteral("N"));
    registry.write(reg::Common, QStringLiteral("DbUser"), defaults::DbUser);
    registry.write(reg::Common, QStringLiteral("DbPassword"), defaults::DbPassword);
    registry.write(reg::Role, QStringLiteral("User"), QStringLiteral("Admin"));
    registry.write(reg::Net, QStringLiteral("IP"), defaults::MessageServer);
    registry.write(reg::Net, QStringLiteral("IPName"), QStringLiteral("Администратор"));

    QSettings ini(paths::iniFile(), QSettings::IniFormat);
    // An error-log setting already in esn.ini is kept, unlike the registry values above, which are
    // all overwritten.
    if (!ini.contains(QStringLiteral("Common/Log")))
        ini.setValue(QStringLiteral("Common/Log"), p.errorLog);
    ini.sync();
}
