#pragma once

#include <QString>

class Registry;

// The passwords the program asks for: one per role at sign-in, and the passwords of the few
// critical operations. Each is a setting of the registry key "Passwords" (registry.ini):
//
//   Passwords\Role1 … Role5   sign-in of roles 1 (administrator) … 5 (customer firm's accounting)
//   Passwords\MonthOpening    opening a closed month for editing
//   Passwords\KladrImport     rebuilding the address classifier
//   Passwords\EmployeeLock    locking and unlocking a dismissed employee's records
//   Passwords\AdminPage       showing the page "Администратор"
//
// A setting holds a salted hash, "pbkdf2-sha256:<iterations>:<salt hex>:<key hex>", never the
// password itself. While a setting is absent the password is the one the office has always
// used; its hash is built into the program, so the password is not kept in clear there either.
// A setting that cannot be read as a hash accepts nothing. Passwords are never logged.
enum class Secret { Role1, Role2, Role3, Role4, Role5, MonthOpening, KladrImport, EmployeeLock, AdminPage };

inline const QString kPasswordsKey = QStringLiteral("Passwords");

// The value name of the secret under kPasswordsKey ("Role1", "MonthOpening", ...).
QString settingName(Secret secret);
// Role 1…5 → Role1…Role5.
Secret roleSecret(int role);

// Whether `typed` is the password, compared exactly (callers trim where the window asks for it).
bool checkPassword(Secret secret, const QString& typed);
bool checkPassword(const Registry& registry, Secret secret, const QString& typed);

// Whether `typed` is the password the office has always used for this secret (the one a new
// installation starts with), whatever the setting holds now.
bool isDefaultPassword(Secret secret, const QString& typed);

// Replaces the password. Refuses an empty one (std::invalid_argument); throws
// std::runtime_error when the settings cannot be written.
void setPassword(Secret secret, const QString& password);
void setPassword(Registry& registry, Secret secret, const QString& password);

// The plain input box that guards a critical operation (empty default): true only when the
// answer is the password. Cancelling counts as a wrong answer. Nothing is shown either way.
bool askPassword(Secret secret, const QString& caption, const QString& prompt);

// The stored form: a fresh random salt each time.
QString passwordHash(const QString& password);
// Whether `typed` gives `hash`; false for a text that is not a hash of this form.
bool hashMatches(const QString& hash, const QString& typed);
