// The two text logs, line by line as they are written, and the start-up switches and settings.
#include "app/TF_Main.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "app/start_args.h"
#include "support/test_env.h"

#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>

namespace {

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing log fails
// the later match instead of the read.
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test runs in its own TempHome and sends dialogs to a ScriptedDialogs that records their
// text; TearDown puts back the hook installed before, so tests never share recorded messages.
class Logs : public ::testing::Test {
protected:
    void SetUp() override { previous = Dialogs::install(&dialogs); }
    void TearDown() override { Dialogs::install(previous); }
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
};

TEST_F(Logs, BaseLogLineFormat) {
    Registry registry;
    writeRegistryDefaults(registry);
    const QString path = registry.readString(reg::Common, QStringLiteral("Log"));
    // The log must not exist yet, so the test also proves that the first WriteBaseLog creates it.
    ASSERT_FALSE(QFile::exists(path)) << "created by the first line";
    // Worked case from the pattern below: both " Admin " and "Admin" must appear as " Admin" in
    // quotes, the text loses its outer spaces to "создание DM -", and each line is date, time with
    // dashes, then CRLF.
    WriteBaseLog(0, QStringLiteral(" Admin "), QStringLiteral("  создание DM -  "));
    WriteBaseLog(1234, QStringLiteral("Admin"), QStringLiteral("Добавлен новый работник"));
    const QString text = QString::fromUtf8(fileBytes(path));
    static const QRegularExpression line(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d \" Admin\" - идн\\. 0 создание DM -\r\n"
                       "\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d \" Admin\" - идн\\. 1234 Добавлен новый работник\r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// With no settings written, the base log falls back to base_log.txt in the data folder and no
// message is shown.
TEST_F(Logs, BaseLogBeforeAnySettingsGoesToTheDefaultFile) {
    WriteBaseLog(0, QStringLiteral("Admin"), QStringLiteral("x"));
    EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
    EXPECT_TRUE(fileBytes(home.file(QStringLiteral("base_log.txt"))).endsWith("- идн. 0 x\r\n"));

    // Settings that name no log: nothing is written, and the user is told.
    Registry partial;
    // Only BaseLocal is set, so the settings key exists but holds no Log value; that case must
    // show exactly one message.
    partial.write(reg::Common, QStringLiteral("BaseLocal"), true);
    WriteBaseLog(0, QStringLiteral("Admin"), QStringLiteral("y"));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Недоступен лог-файл.")});
}

TEST_F(Logs, FirstStartCreatesTheFoldersBeforeTheFirstLogLine) {
    // A machine with no data folder at all, with and without the switch.
    for (const bool reestr : {true, false}) {
        SCOPED_TRACE(reestr ? "/reestr" : "no switch");
        // Each switch value gets its own folder that does not exist yet, so folders made by one
        // pass cannot help the other.
        const QString fresh = home.file(reestr ? QStringLiteral("first/with") : QStringLiteral("first/without"));
        qputenv("VELTRON_HOME", fresh.toLocal8Bit());
        dialogs.messages.clear();
        {
            // The window lives in an inner scope so that it is destroyed before the messages and
            // the log are checked.
            TF_Main window(reestr);
            EXPECT_TRUE(window.startedOk());
        }
        EXPECT_TRUE(dialogs.messages.isEmpty()) << dialogs.messages.join(u'|').toStdString();
        // With /reestr the log path comes from the defaults the start wrote; without it the line
        // must land in the default file of the fresh folder.
        const QString log = reestr ? Registry().readString(reg::Common, QStringLiteral("Log"))
                                   : fresh + QStringLiteral("/base_log.txt");
        EXPECT_TRUE(QString::fromUtf8(fileBytes(log)).contains(
            QStringLiteral("создание главной формы, подключение к реестру.")))
            << log.toStdString();
    }
    qputenv("VELTRON_HOME", home.path().toLocal8Bit());
}

TEST_F(Logs, ErrorLogLineFormatAndFileFromIni) {
    Registry registry;
    writeRegistryDefaults(registry);
    session().UserName = QStringLiteral("Admin");
    // The statement is padded with spaces; the pattern requires them trimmed, and its parentheses
    // are escaped as literal characters.
    WriteErrorLog(QStringLiteral(" insert into w values (1) "));
    const QString text = QString::fromUtf8(fileBytes(errorLogPath()));
    static const QRegularExpression line(
        QStringLiteral("^\\d\\d\\.\\d\\d\\.\\d{4} \\d\\d-\\d\\d-\\d\\d \" : user: Admin : insert into w values \\(1\\)\r\n$"));
    EXPECT_TRUE(line.match(text).hasMatch()) << text.toStdString();
    EXPECT_EQ(errorLogPath(), home.file(QStringLiteral("error_log.txt")));
}

TEST_F(Logs, LogFilesAreCreatedPrivateToTheUser) {
    Registry registry;
    writeRegistryDefaults(registry);
    const QString virab = home.file(QStringLiteral("virab.log"));
    const struct {
        const char* name;
        QString path;
        std::function<void()> write;
    } cases[] = {
        {"error log", errorLogPath(), [] { WriteErrorLog(QStringLiteral("insert into zp_karta values(1)")); }},
        {"base log", registry.readString(reg::Common, QStringLiteral("Log")),
         [] { WriteBaseLog(0, QStringLiteral("Admin"), QStringLiteral("x")); }},
        {"created empty at connection", virab, [&] { EXPECT_TRUE(createLogFile(virab)); }},
    };
    for (const auto& c : cases) {
        // Each file must be new, so its mode comes from the write under test and not from an
        // earlier file.
        ASSERT_FALSE(QFile::exists(c.path)) << c.name;
        c.write();
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(c.path).constData(), &st), 0) << c.name;
        // Only the owner's read and write bits may be set: 0600, with no group or other access.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << c.name;
        // The file made at connection is created empty, so any size passes for it (greater than
        // -1); the two logs must hold at least one byte.
        EXPECT_GT(st.st_size, c.path == virab ? -1 : 0) << c.name;
    }
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// The defaults are written only when the first argument is exactly "/reestr": a later position or
// another case, as "/REESTR", does not count, and an empty list writes nothing.
TEST(StartArgs, ReestrOnlyAsTheExactFirstArgument) {
    struct Case {
        QStringList args;
        bool writes;
    } cases[] = {
        {{QStringLiteral("/reestr")}, true},
        {{QStringLiteral("/reestr"), QStringLiteral("x")}, true},
        {{QStringLiteral("x"), QStringLiteral("/reestr")}, false},
        {{QStringLiteral("/REESTR")}, false},
        {{}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(parseStartArgs(c.args).writeDefaults, c.writes) << c.args.join(u' ').toStdString();
    EXPECT_TRUE(parseStartArgs({QStringLiteral("--version")}).version);
    EXPECT_TRUE(parseStartArgs({QStringLiteral("--help")}).help);
}

TEST_F(Logs, StartReadsTheSettings) {
    Registry registry;
    writeRegistryDefaults(registry);
    // Worked case: the stored year "20061" must come out as session year "2006" and as the label
    // text "Период: 2006".
    registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("20061"));
    registry.write(reg::Role, QStringLiteral("User"), QStringLiteral("Kadry"));
    TF_Main window;
    EXPECT_TRUE(window.startedOk());
    EXPECT_EQ(session().CurrYear, QStringLiteral("2006"));
    EXPECT_EQ(session().UserName, QStringLiteral("Kadry"));
    EXPECT_EQ(session().MessageServerName, QStringLiteral("Администратор"));
    EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("CurrGod"))->text(), QStringLiteral("Период: 2006"));
    EXPECT_FALSE(window.pages()->isVisible());
    EXPECT_EQ(window.pages()->count(), 18);
}

TEST_F(Logs, ReestrWritesDefaultsAndNoSwitchWritesNothing) {
    {
        TF_Main window(false);
        // Without the switch the start must not create the common settings key at all.
        EXPECT_FALSE(Registry().keyExists(reg::Common)) << "without the switch nothing is written";
    }
    {
        Registry partial;
        partial.write(reg::Common, QStringLiteral("BaseLocal"), true);
        // A stale year is set first, so the empty result proves the start overwrote it rather than
        // left it.
        session().CurrYear = QStringLiteral("1999");
        TF_Main window(false);
        EXPECT_EQ(session().CurrYear, QString()) << "a missing value gives an empty year";
    }
    // With the switch the defaults land in the registry, and PathBase points into the test home.
    TF_Main window(true);
    Registry registry;
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("CurrentYear")), QStringLiteral("2006"));
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("PathBase")), home.file(QStringLiteral("database/dalver.fdb")));
    EXPECT_EQ(registry.readString(reg::Common, QStringLiteral("Need_Drop_View")), QStringLiteral("N"));
    EXPECT_EQ(registry.readString(reg::Role, QStringLiteral("User")), QStringLiteral("Admin"));
    EXPECT_TRUE(registry.readBool(reg::Common, QStringLiteral("BaseLocal")));
}

} // namespace
