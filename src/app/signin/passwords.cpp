/*
 * Stores and checks the program's passwords as salted PBKDF2-SHA256 hashes in the registry under
 * kPasswordsKey. kSecrets maps each Secret to a value name and to a built-in hash used while that
 * value is absent. Setting a password derives a hash with a fresh salt and writes it. Checking
 * reads the stored or built-in hash and splits it into its four colon-separated parts. It then
 * derives a key from the typed text with the stored salt and count, and compares the keys byte by
 * byte. A stored text that does not parse matches nothing.
 */
#include "app/signin/passwords.h"

#include "core/dialogs.h"
#include "core/registry.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include <stdexcept>

namespace {

// The first part of every stored hash; a hash with any other scheme name is rejected.
const QString kScheme = QStringLiteral("pbkdf2-sha256");
constexpr int kIterations = 20000; // about 50 ms a check: unnoticed at sign-in, slow for guessing
// The salt is 16 random bytes, stored as 32 hex digits. The key is 32 bytes, stored as 64 hex
// digits, and a stored key of any other length is rejected.
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A settings file is not trusted to set the cost: a huge count would freeze the program.
constexpr int kMaxIterations = 1000000;

struct SecretInfo {
    Secret secret;
    const char* name;
    // The hash of the password the office has always used, valid while the setting is absent.
    const char* defaultHash;
};

// Searched by info(). A Secret without an entry here makes settingName and the checks throw
// std::invalid_argument.
const SecretInfo kSecrets[] = {
    {Secret::Role1, "Role1",
     "pbkdf2-sha256:20000:86268888c498cae80cd39b119fcdb341:"
     "501506e8fda96df01245c058c61f4f85b431bad415dcb1f045c98e1b53fe596b"},
    {Secret::Role2, "Role2",
     "pbkdf2-sha256:20000:0cb143c4b192ad588c99460906a46fea:"
     "80d8c2ad9c6cb27d0fe96d857fae058998043533b49a2c83fa7ae30e3108b1ba"},
    {Secret::Role3, "Role3",
     "pbkdf2-sha256:20000:8a3751ec7e1bec1fe873f3bf9010a1b9:"
     "6c1133a2d7ddd057d167f1de6168850da9ac26cb2e29466b91acc37765508aae"},
    {Secret::Role4, "Role4",
     "pbkdf2-sha256:20000:de184ff328b9ba396047ca961b69196b:"
     "4b0d897ec9f22d427850d6850e5c28ead3ab8bd656a023844d6f0dc111e423a7"},
    {Secret::Role5, "Role5",
     "pbkdf2-sha256:20000:6b3a6f958f376ee061340ea04eaab1e7:"
     "cb1c2014ecb6ebfbd0b84c0c1cf5edffc33d70f73850590e27c09c5e77047444"},
    {Secret::MonthOpening, "MonthOpening",
     "pbkdf2-sha256:20000:e0d6f08fb6aa02043249b2aed14ae281:"
     "0db48b01792f2f8c73eabc3b844e23862f50887392d4a7b5ce0286b2875aa97b"},
    {Secret::KladrImport, "KladrImport",
     "pbkdf2-sha256:20000:20aae0f80312c5c8078a678b2125a417:"
     "6e3b421618e711adeeae009d356214c66b729485ae7e6ca5e73c0d05da66e1a8"},
    {Secret::EmployeeLock, "EmployeeLock",
     "pbkdf2-sha256:20000:c7d35d12851020ede64611d09b6a09a5:"
     "3faa5f456617689c4e7f257962dfe782fe8c460be4f1b360b267387c14f8cbd0"},
    {Secret::AdminPage, "AdminPage",
     "pbkdf2-sha256:20000:95ca93189249b4e7d491ce2322639c5e:"
     "7136e8273f664a7f2288ab8b94031759a97a5f8af39da665cac473462e835dd8"},
};

// Linear search over the table; throws for a Secret that has no entry.
const SecretInfo& info(Secret secret) {
    for (const SecretInfo& s : kSecrets)
        if (s.secret == secret)
            return s;
    throw std::invalid_argument("unknown password setting");
}

// The password is hashed as its UTF-8 bytes, so Cyrillic text gives the same key wherever it is
// typed.
QByteArray derive(const QString& password, const QByteArray& salt, int iterations) {
    return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                              kKeyBytes);
}

// Takes as long for a near miss as for a far one.
bool sameBytes(const QByteArray& a, const QByteArray& b) {
    if (a.size() != b.size())
        return false;
    // Collects the XOR of every byte pair with OR, so the loop never stops at the first
    // difference. Only a zero total means the keys are equal.
    unsigned char diff = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        diff |= static_cast<unsigned char>(a[i] ^ b[i]);
    return diff == 0;
}

QByteArray randomSalt() {
    QByteArray salt(kSaltBytes, Qt::Uninitialized);
    // Uses the system's random source; bounded(256) gives a value of 0..255 for each byte.
    QRandomGenerator* random = QRandomGenerator::system();
    for (char& c : salt)
        c = static_cast<char>(random->bounded(256));
    return salt;
}

QString storedHash(const Registry& registry, Secret secret) {
    const SecretInfo& s = info(secret);
    const QString name = QString::fromLatin1(s.name);
    // The built-in hash is chosen only when the value is absent, not when it is empty. An empty
    // value that is present has no four parts and so matches nothing.
    if (!registry.valueExists(kPasswordsKey, name))
        return QString::fromLatin1(s.defaultHash);
    return registry.readString(kPasswordsKey, name);
}

} // namespace

QString settingName(Secret secret) {
    return QString::fromLatin1(info(secret).name);
}

// Any number outside 1..5 throws rather than mapping to another secret.
Secret roleSecret(int role) {
    switch (role) {
    case 1:
        return Secret::Role1;
    case 2:
        return Secret::Role2;
    case 3:
        return Secret::Role3;
    case 4:
        return Secret::Role4;
    case 5:
        return Secret::Role5;
    }
    throw std::invalid_argument("role must be 1..5");
}

QString passwordHash(const QString& password) {
    const QByteArray salt = randomSalt();
    // The stored form is "pbkdf2-sha256:20000:", then 32 hex digits of salt, a colon and 64 hex
    // digits of key. New hashes use kIterations, but checks follow whatever count the stored text
    // carries.
    return QStringList{kScheme, QString::number(kIterations), QString::fromLatin1(salt.toHex()),
                       QString::fromLatin1(derive(password, salt, kIterations).toHex())}
        .join(u':');
}

bool hashMatches(const QString& hash, const QString& typed) {
    const QStringList parts = hash.trimmed().split(u':');
    // The text is trimmed first, so a value edited by hand with trailing spaces or a newline still
    // parses.
    if (parts.size() != 4 || parts[0] != kScheme)
        return false;
    bool ok = false;
    const int iterations = parts[1].toInt(&ok);
    // Counts below 1 or above kMaxIterations are refused before any derivation runs.
    if (!ok || iterations < 1 || iterations > kMaxIterations)
        return false;
    const QByteArray salt = QByteArray::fromHex(parts[2].toLatin1());
    const QByteArray key = QByteArray::fromHex(parts[3].toLatin1());
    // An empty salt, or a key that does not decode to exactly 32 bytes, matches nothing.
    if (salt.isEmpty() || key.size() != kKeyBytes)
        return false;
    // The typed text is used as given, without trimming.
    return sameBytes(derive(typed, salt, iterations), key);
}

bool checkPassword(const Registry& registry, Secret secret, const QString& typed) {
    return hashMatches(storedHash(registry, secret), typed);
}

// Opens a fresh Registry for this one check.
bool checkPassword(Secret secret, const QString& typed) {
    return checkPassword(Registry(), secret, typed);
}

// Compares only against the built-in hash and ignores the registry.
bool isDefaultPassword(Secret secret, const QString& typed) {
    return hashMatches(QString::fromLatin1(info(secret).defaultHash), typed);
}

void setPassword(Registry& registry, Secret secret, const QString& password) {
    // An empty password is refused before the registry is touched, so the old setting stays.
    if (password.isEmpty())
        throw std::invalid_argument("a password may not be empty");
    registry.write(kPasswordsKey, settingName(secret), passwordHash(password));
}

void setPassword(Secret secret, const QString& password) {
    Registry registry;
    setPassword(registry, secret, password);
}

bool askPassword(Secret secret, const QString& caption, const QString& prompt) {
    const std::optional<QString> answer = Dialogs::current().password(caption, prompt);
    // A cancelled box gives no answer, so the result is false and no check runs.
    return answer && checkPassword(secret, *answer);
}
