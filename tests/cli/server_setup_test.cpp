// A workstation of a server: the addresses `setup --server` takes, the password files it reads,
// and the settings it leaves (no local database, the account readable by its owner only).
#include "cli/server_setup.h"
#include "core/db_settings.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

namespace {

TEST(ServerSetup, AddressesAreHostPortAndAnAbsolutePath) {
    const struct {
        const char* text;
        const char* server; // null: not a server address
        const char* path;
    } cases[] = {
        {"db.office:/srv/veltron/dalver.fdb", "db.office", "/srv/veltron/dalver.fdb"},
        {"localhost/3057:/tmp/a b/dalver.fdb", "localhost/3057", "/tmp/a b/dalver.fdb"},
        {"10.0.0.5/3050:/srv/x.fdb", "10.0.0.5/3050", "/srv/x.fdb"},
        {"/home/clerk/dalver.fdb", nullptr, nullptr},  // a local file
        {"c:\\base\\dalver.fdb", nullptr, nullptr},    // a Windows drive, not a host
        {"server:relative/dalver.fdb", nullptr, nullptr},
        {"server/99999:/srv/x.fdb", nullptr, nullptr},
        {"server/:/srv/x.fdb", nullptr, nullptr},
        {"", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ServerAddress> address = parseServerAddress(QString::fromUtf8(c.text));
        ASSERT_EQ(address.has_value(), c.server != nullptr);
        if (address) {
            EXPECT_EQ(address->server, QString::fromUtf8(c.server));
            EXPECT_EQ(address->path, QString::fromUtf8(c.path));
        }
    }
}

TEST(ServerSetup, PasswordFilesAloneOrAsTheServerPackageWritesThem) {
    TempHome home;
    const struct {
        const char* text;
        const char* password; // null: refused
        const char* user;
    } cases[] = {
        {"s3cret\n", "s3cret", ""},
        {"  s3cret  \nignored\n", "s3cret", ""},
        {"# comment\nISC_USER=sysdba\nISC_PASSWORD=\"pa ss\"\n", "pa ss", "sysdba"},
        {"ISC_PASSWORD='x1'\n", "x1", ""},
        {"\n", nullptr, nullptr},
        {"ISC_USER=sysdba\n", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const QString path = home.file(QStringLiteral("password"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.text);
        file.close();
        QString problem;
        const std::optional<PasswordFile> read = readPasswordFile(path, &problem);
        ASSERT_EQ(read.has_value(), c.password != nullptr) << problem.toStdString();
        if (read) {
            EXPECT_EQ(read->password, QString::fromUtf8(c.password));
            EXPECT_EQ(read->user, QString::fromUtf8(c.user));
        } else {
            EXPECT_FALSE(problem.isEmpty());
        }
    }
    QString problem;
    EXPECT_FALSE(readPasswordFile(home.file(QStringLiteral("missing")), &problem));
    EXPECT_TRUE(problem.contains(QStringLiteral("missing")));
}

// Set up against a server that is not there: the settings say network mode with the account of
// the file, no database is made here, and a later plain setup (every start of scripts/run) makes
// none either.
TEST(ServerSetup, WritesNetworkSettingsAndMakesNoLocalDatabase) {
    TempHome home;
    const QString passwordFile = home.file(QStringLiteral("pw"));
    QFile file(passwordFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("ISC_USER=clerk\nISC_PASSWORD=abc\n");
    file.close();
    const QString main = QStringLiteral("127.0.0.1/1:/srv/veltron/dalver.fdb");
    const CliRun setup = runCliWith({QStringLiteral("setup"), QStringLiteral("--server"), main,
                                     QStringLiteral("--password-file"), passwordFile});
    ASSERT_EQ(setup.code, 0) << setup.err.toStdString();
    EXPECT_TRUE(setup.out.contains(QStringLiteral("does not answer yet"))) << setup.out.toStdString();
    EXPECT_EQ(configuredMainPath(), main);
    EXPECT_EQ(configuredKladrPath(), QStringLiteral("127.0.0.1/1:/srv/veltron/kladr.fdb"));
    EXPECT_EQ(dbCredentials().user, QStringLiteral("clerk"));
    EXPECT_EQ(dbCredentials().password, QStringLiteral("abc"));

    const CliRun again = runCliWith({QStringLiteral("setup")});
    EXPECT_EQ(again.code, 0) << again.err.toStdString();
    QDirIterator files(home.path(), {QStringLiteral("*.fdb")}, QDir::Files, QDirIterator::Subdirectories);
    EXPECT_FALSE(files.hasNext()) << files.next().toStdString();

    const CliRun wrong = runCliWith({QStringLiteral("setup"), QStringLiteral("--server"), QStringLiteral("/local/path.fdb")});
    EXPECT_EQ(wrong.code, 2);
}

} // namespace
