#pragma once

#include <QString>
#include <QVariant>

// The machine-wide settings, kept as registry keys (\Software\Tervalink\<Key>) would be:
// each key is a group of an INI file. "Opening without creating" a key means asking whether
// the group exists; writing a value creates its key. The file is readable by its owner only,
// since it holds the database password.
class Registry {
public:
    explicit Registry(const QString& file = {});

    QString file() const { return m_file; }
    // False when the settings file exists but cannot be read or parsed.
    bool readable() const;
    bool keyExists(const QString& key) const;
    bool valueExists(const QString& key, const QString& name) const;
    QString readString(const QString& key, const QString& name, const QString& fallback = {}) const;
    bool readBool(const QString& key, const QString& name, bool fallback = false) const;
    void write(const QString& key, const QString& name, const QVariant& value);

private:
    QString m_file;
};

// Registry key names.
namespace reg {
inline const QString Common = QStringLiteral("Common");
inline const QString Role = QStringLiteral("Role");
inline const QString Net = QStringLiteral("Net");
inline const QString CurrentVersion = QStringLiteral("CurrentVersion");
} // namespace reg

// Writes the default values of every key, as the "/reestr" switch asks. Throws on failure.
void writeRegistryDefaults(Registry& registry);
