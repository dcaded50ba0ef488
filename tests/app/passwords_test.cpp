// The passwords of sign-in and of the critical operations: the office's passwords hold until
// changed, a stored password is a salted hash, a change takes effect at once and touches no
// other password.
#include "core/registry.h"
#include "app/signin/passwords.h"
#include "app/signin/roles.h"

#include "support/test_env.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

struct DefaultCase {
    Secret secret;
    const char* password;
};

const DefaultCase kDefaults[] = {
    {Secret::Role1, "580247"},      {Secret::Role2, "406"},          {Secret::Role3, "2580"},
    {Secret::Role4, "719"},         {Secret::Role5, "164052"},       {Secret::MonthOpening, "birch"},
    {Secret::KladrImport, "birch"}, {Secret::EmployeeLock, "birch"}, {Secret::AdminPage, "58264720"},
};

QString registryText() {
    QFile file(Registry().file());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

TEST(Passwords, TheOfficePasswordsHoldWhileNothingIsStored) {
    TempHome home;
    for (const DefaultCase& c : kDefaults) {
        const QString password = QString::fromUtf8(c.password);
        SCOPED_TRACE(settingName(c.secret).toStdString());
        EXPECT_TRUE(checkPassword(c.secret, password));
        EXPECT_FALSE(checkPassword(c.secret, u' ' + password + u' ')); // compared exactly
    }
    for (const QString& wrong :
         {QString(), QStringLiteral("Birch"), QStringLiteral("birc"), QStringLiteral("birch0")})
        EXPECT_FALSE(checkPassword(Secret::MonthOpening, wrong)) << wrong.toStdString();
    // One role's password does not open another role.
    EXPECT_FALSE(checkPassword(Secret::Role2, QStringLiteral("580247")));
    EXPECT_FALSE(checkPassword(Secret::AdminPage, QStringLiteral("580247")));
    EXPECT_FALSE(QFile::exists(Registry().file())); // checking writes nothing
}

TEST(Passwords, AChangedPasswordIsStoredAsASaltedHashAndReplacesTheOldOne) {
    TempHome home;
    const QString fresh = QStringLiteral("Береза-2013");
    setPassword(Secret::MonthOpening, fresh);

    const QString stored = Registry().readString(kPasswordsKey, QStringLiteral("MonthOpening"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256:"))) << stored.toStdString();
    EXPECT_FALSE(registryText().contains(fresh));

    EXPECT_TRUE(checkPassword(Secret::MonthOpening, fresh));
    EXPECT_FALSE(checkPassword(Secret::MonthOpening, QStringLiteral("birch")));
    // The other operations keep their own password.
    EXPECT_TRUE(checkPassword(Secret::KladrImport, QStringLiteral("birch")));
    EXPECT_FALSE(checkPassword(Secret::KladrImport, fresh));

    // A new salt each time: equal passwords do not give equal settings.
    setPassword(Secret::KladrImport, fresh);
    EXPECT_NE(Registry().readString(kPasswordsKey, QStringLiteral("KladrImport")), stored);
    EXPECT_TRUE(checkPassword(Secret::KladrImport, fresh));

    EXPECT_THROW(setPassword(Secret::Role1, QString()), std::invalid_argument);
    EXPECT_TRUE(checkPassword(Secret::Role1, QStringLiteral("580247")));
}

TEST(Passwords, ASettingThatIsNoHashOfOursAcceptsNothing) {
    TempHome home;
    const QString valid = passwordHash(QStringLiteral("406"));
    const QStringList parts = valid.split(u':');
    const QString settings[] = {
        QStringLiteral("406"), // someone typed the password itself into the file
        QString(),
        QStringLiteral("sha256:") + parts[2] + u':' + parts[3],
        QStringList{parts[0], QStringLiteral("0"), parts[2], parts[3]}.join(u':'),
        QStringList{parts[0], QStringLiteral("2000000000"), parts[2], parts[3]}.join(u':'), // would hang
        QStringList{parts[0], parts[1], QString(), parts[3]}.join(u':'),
        QStringList{parts[0], parts[1], parts[2], parts[3].left(20)}.join(u':'),
    };
    for (const QString& setting : settings) {
        SCOPED_TRACE(setting.toStdString());
        Registry().write(kPasswordsKey, QStringLiteral("Role2"), setting);
        EXPECT_FALSE(checkPassword(Secret::Role2, QStringLiteral("406")));
        EXPECT_FALSE(checkPassword(Secret::Role2, setting));
    }
    EXPECT_TRUE(hashMatches(valid, QStringLiteral("406")));
}

TEST(Passwords, TheInputBoxOfACriticalOperation) {
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = Dialogs::install(&dialogs);
    dialogs.inputAnswers = {QStringLiteral("birch"), QStringLiteral(" birch"), std::nullopt, QString()};
    const bool answers[] = {true, false, false, false};
    for (bool expected : answers)
        EXPECT_EQ(askPassword(Secret::EmployeeLock, QStringLiteral("Внимание! Введите пароль:"),
                              QStringLiteral("Блокируется: Иванов")),
                  expected);
    EXPECT_EQ(dialogs.questions.size(), 4);
    EXPECT_TRUE(dialogs.messages.isEmpty()); // a wrong answer ends silently
    Dialogs::install(previous);
}

// A newcomer signs in with what the README gives: every role of the sign-in list is in its table
// with the password a new installation accepts.
TEST(Passwords, TheReadmeGivesEveryRolesPasswordOfANewInstallation) {
    TempHome home;
    QFile readme(QStringLiteral(VELTRON_TESTS_DIR "/../README.md"));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(readme.readAll()).split(u'\n');
    int found = 0;
    for (const Role& role : roles()) {
        SCOPED_TRACE(role.entry.toStdString());
        for (const QString& line : lines) {
            const QStringList cells = line.split(u'|');
            // "| role | password |"
            if (cells.size() != 4 || !cells[1].trimmed().startsWith(role.entry))
                continue;
            const QString password = cells[2].trimmed();
            EXPECT_TRUE(checkPassword(role.secret, password)) << password.toStdString();
            EXPECT_TRUE(isDefaultPassword(role.secret, password));
            ++found;
            break;
        }
    }
    EXPECT_EQ(found, 5);
}
