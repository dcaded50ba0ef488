/*
 * Builds the read-only texts of the settings page. The first lists each key of the registry file
 * except the secret ones, and the second summarises the database connection and whether this
 * workstation takes messages.
 */
#include "admin/admin_page/settings_view.h"

#include "core/registry.h"

#include <QSettings>
#include <QStringList>

namespace {

// Keys in the "Passwords/" group, and the database password key, are matched without regard to
// case and never shown.
bool isSecret(const QString& key) {
    return key.startsWith(QStringLiteral("Passwords/"), Qt::CaseInsensitive) ||
           key.compare(QStringLiteral("Common/DbPassword"), Qt::CaseInsensitive) == 0;
}

} // namespace

QString registryText(const Registry& registry) {
    const QSettings file(registry.file(), QSettings::IniFormat);
    QStringList lines;
    for (const QString& key : file.allKeys()) {
        if (isSecret(key))
            continue;
        QString shown = key;
        // QSettings separates groups with '/'. They are shown with backslashes, so
        // "Common/BaseLocal" appears as "Common\BaseLocal".
        shown.replace(u'/', u'\\');
        lines << shown + QStringLiteral(" = ") + file.value(key).toString();
    }
    return lines.join(u'\n');
}

QString connectionText(const ConnectionFacts& facts) {
    QStringList lines;
    lines << QStringLiteral("База данных: ") + (facts.database.isEmpty() ? QStringLiteral("нет соединения") : facts.database);
    lines << QStringLiteral("Режим: ") + (facts.onServer ? QStringLiteral("сервер (несколько рабочих мест)")
                                                         : QStringLiteral("локальная база (одно рабочее место)"));
    lines << QStringLiteral("Рабочее место: ") + facts.station;
    // Only one of the two is shown, chosen by the online flag: the address to send to, or the
    // reason messages are not taken.
    if (facts.online)
        lines << QStringLiteral("Принимает сообщения по адресу ") + facts.stationAddress;
    else
        lines << QStringLiteral("Сообщения не принимаются: ") + facts.offlineReason;
    return lines.join(u'\n');
}
