/*
 * Reads and writes the closing certificate's per-employer values in the registry under key
 * Dismissal, with value names that end in the employer number. Each value falls back on its own to
 * the fixed defaults.
 */
#include "filing/dismissal/dismissal_settings.h"

#include "core/registry.h"

namespace dismissal {

namespace {

const QString kKey = QStringLiteral("Dismissal");
const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// For employer 5, "LastMonth" becomes the value name "LastMonth5".
QString name(const char* value, int employer) { return QString::fromLatin1(value) + QString::number(employer); }

// The fallback is passed to the registry as the default in dd.MM.yyyy form and parsed back;
// trimmed text that does not parse also yields the fallback.
QDate readDate(const Registry& registry, const char* value, int employer, const QDate& fallback) {
    const QDate d =
        QDate::fromString(registry.readString(kKey, name(value, employer), fallback.toString(kDateFormat)).trimmed(),
                          kDateFormat);
    return d.isValid() ? d : fallback;
}

} // namespace

ClosingSettings defaultClosingSettings() { return {QDate(2008, 7, 16), QDate(2011, 10, 31), 10}; }

ClosingSettings closingSettings(int employer) {
    const Registry registry;
    const ClosingSettings d = defaultClosingSettings();
    bool ok = false;
    // A non-number, or a month outside 1 to 12, gives the default month.
    const int last = registry.readString(kKey, name("LastMonth", employer), QString::number(d.lastMonth)).toInt(&ok);
    return {readDate(registry, "ActivityBegin", employer, d.activityBegin),
            readDate(registry, "ActivityEnd", employer, d.activityEnd), ok && last >= 1 && last <= 12 ? last : d.lastMonth};
}

void writeClosingSettings(int employer, const ClosingSettings& s) {
    Registry registry;
    // An invalid date is written as an empty string, which reads back as the default.
    registry.write(kKey, name("ActivityBegin", employer), s.activityBegin.toString(kDateFormat));
    registry.write(kKey, name("ActivityEnd", employer), s.activityEnd.toString(kDateFormat));
    registry.write(kKey, name("LastMonth", employer), QString::number(s.lastMonth));
}

} // namespace dismissal
