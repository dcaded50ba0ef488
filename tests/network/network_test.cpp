// The data layer through a Firebird server, as several workstations use it. This program also
// runs the data-layer suite of tests/data with every database opened through the server.
// VELTRON_TEST_SERVER names the server ("localhost/3050"); ISC_USER/ISC_PASSWORD its account.
// Under CI the server must be there: its absence fails the suite instead of skipping it.
#include "data/TDM.h"
#include "data/schema.h"
#include "support/test_env.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {

const QString kServer = qEnvironmentVariable("VELTRON_TEST_SERVER");
const bool kUnderCi = qEnvironmentVariable("CI") == QStringLiteral("true");

class ServerEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (kServer.isEmpty()) {
            if (kUnderCi)
                FAIL() << "VELTRON_TEST_SERVER is not set: CI must start a Firebird server for this suite";
            else
                GTEST_SKIP() << "no Firebird server configured (VELTRON_TEST_SERVER)";
        }
        useServerForDatabases(kServer);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new ServerEnvironment);

TEST(Network, TwoProcessesWritingLoseNoRows) {
    TempHome home;
    const QString path = testDatabase(home.file(QStringLiteral("shared.fdb")));
    {
        fb::Attachment db = fb::Attachment::create(path, testCredentials());
        schema::applyStatements(db, {QStringLiteral("CREATE TABLE W (IDN INTEGER NOT NULL PRIMARY KEY, "
                                                    "WHO VARCHAR(10))")});
    }
    const int rowsEach = 150;
    std::vector<std::unique_ptr<QProcess>> writers;
    for (const char* who : {"A", "B"}) {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(NET_WRITER_PATH), {path, QString::number(rowsEach), QString::fromLatin1(who)});
        ASSERT_TRUE(process->waitForStarted());
        writers.push_back(std::move(process));
    }
    for (auto& process : writers) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardOutput().toStdString();
    }

    TDM dm;
    dm.openMain(path, testCredentials());
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from W")).toInt(), 2 * rowsEach);
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select count(*) from W where WHO = \"A\"")).toInt(), rowsEach);
    EXPECT_EQ(dm.Temp.scalar(QStringLiteral("select max(IDN) from W")).toInt(), 2 * rowsEach)
        << "keys are dense: every allocated key was committed exactly once";
}

} // namespace
