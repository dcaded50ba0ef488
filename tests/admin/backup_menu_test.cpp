// The menu items "Резервное копирование Базы Данных" and "Восстановление Базы из резервной копии"
// on a signed-in main window over the demo enterprise.
#include "app/signin/passwords.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "data/schema.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProgressBar>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

const QString kBackupItem = QStringLiteral("Резервное копирование Базы Данных");
const QString kRestoreItem = QStringLiteral("Восстановление Базы из резервной копии");
const QString kPassword = QStringLiteral("админ-2026");

QStringList filesIn(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class BackupMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        setPassword(Secret::Role1, kPassword);
        working = env.dm().Database.path();
    }

    ScriptedDialogs& dialogs() { return env.dialogs(); }
    QString pathBase() { return Registry().readString(reg::Common, QStringLiteral("PathBase")); }

    // The months of the payroll page for the first employee of the list, as the page shows them.
    QStringList payrollFigures() {
        TF_Main& window = env.window();
        window.pages()->setCurrentWidget(window.page(QStringLiteral("З/п персонала")));
        window.Personal().setCurrentRow(1);
        window.Personal().setCurrentRow(0);
        QStringList figures;
        for (int m = 1; m <= 12; ++m)
            figures << window.page(QStringLiteral("З/п персонала"))
                           ->findChild<QLineEdit*>(QStringLiteral("ST%1").arg(m))
                           ->text();
        return figures;
    }

    // Runs the backup item for the main database; the file it names. Meanwhile a timer of the
    // event loop watches the progress window: it fires only if the loop keeps running.
    QString backUpFromMenu() {
        dialogs().confirmAnswers = {true};
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [this] {
            ++ticks;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->objectName() == u"F_PB" && w->isVisible())
                    if (auto* bar = w->findChild<QProgressBar*>(QStringLiteral("PB"));
                        bar && !watched.contains(bar)) {
                        watched << bar;
                        progressMaximum = bar->maximum();
                        QObject::connect(bar, &QProgressBar::valueChanged,
                                         [this](int value) { progressShown = qMax(progressShown, value); });
                    }
        });
        watch.start(20);
        env.window().menuAction(kBackupItem)->trigger();
        watch.stop();
        const QString said = dialogs().messages.value(dialogs().messages.size() - 1);
        EXPECT_TRUE(said.startsWith(QStringLiteral("Резервная копия создана:"))) << said.toStdString();
        return said.section(QStringLiteral("\r\n"), 1, 1);
    }

    void runRestore(const QString& password, const QString& file, bool agree) {
        dialogs().inputAnswers = {password};
        dialogs().fileAnswers = {file};
        dialogs().confirmAnswers = {agree};
        env.window().menuAction(kRestoreItem)->trigger();
    }

    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
    QString working;
    int ticks = 0, progressShown = -1, progressMaximum = 0;
    QList<QProgressBar*> watched;
};

} // namespace

// Back up from the menu, change the payroll, restore as administrator: the payroll page shows the
// figures of the backup again, from the restored file that the settings now name; the working
// file is kept under a dated name.
TEST_F(BackupMenuTest, BackupThenRestoreAsAdministratorBringsBackThePayrollFigures) {
    const QStringList before = payrollFigures();
    ASSERT_TRUE(before.first().endsWith(QStringLiteral(" р."))) << before.join(u'|').toStdString();
    const int staff = env.window().Personal().rowCount();

    const QString file = backUpFromMenu();
    EXPECT_EQ(QFileInfo(file).absolutePath(), QDir(configuredBackupDir()).absolutePath());
    EXPECT_TRUE(QFileInfo(file).isFile());
    EXPECT_TRUE(dialogs().messages.last().contains(QStringLiteral("Размер:")));
    // The progress window went to its end over both stages, and the program kept its event loop.
    EXPECT_EQ(progressMaximum, 200);
    EXPECT_EQ(progressShown, 200);
    EXPECT_GT(ticks, 10);
    EXPECT_EQ(filesIn(configuredBackupDir()), QStringList{QFileInfo(file).fileName()});
    // The connection let go of the file for gbak and came back with the lists on their rows.
    ASSERT_TRUE(env.dm().Database.isOpen());
    EXPECT_EQ(env.dm().Database.path(), working);
    EXPECT_EQ(env.window().Personal().rowCount(), staff);
    EXPECT_EQ(payrollFigures(), before);

    const int idn = int(env.window().Personal().field(QStringLiteral("IDN")).toInt());
    ASSERT_TRUE(env.dm().runUnit(
        [&](UnitOfWork& u) { u.exec(QStringLiteral("delete from esn where idn=? and god=2012"), {idn}); }));
    const QStringList changed = payrollFigures();
    ASSERT_NE(changed, before);

    dialogs().messages.clear();
    dialogs().questions.clear();
    runRestore(kPassword, file, true);
    ASSERT_FALSE(dialogs().messages.isEmpty());
    const QString said = dialogs().messages.last();
    ASSERT_TRUE(said.startsWith(QStringLiteral("База восстановлена:")))
        << dialogs().messages.join(u'|').toStdString();
    const QString restored = said.section(QStringLiteral("\r\n"), 1, 1);
    const QString keptAs = said.section(QStringLiteral("Прежний файл: "), 1);

    // The confirmation named both files with their dates.
    const QString question = dialogs().questions.last();
    EXPECT_TRUE(question.contains(working + QStringLiteral(" (от "))) << question.toStdString();
    EXPECT_TRUE(question.contains(file + QStringLiteral(" (от "))) << question.toStdString();
    EXPECT_TRUE(question.contains(restored)) << question.toStdString();

    EXPECT_EQ(pathBase(), restored);
    EXPECT_EQ(env.dm().Database.path(), restored);
    EXPECT_EQ(QFileInfo(restored).absolutePath(), QFileInfo(working).absolutePath());
    EXPECT_FALSE(QFileInfo::exists(working));
    EXPECT_TRUE(QFileInfo(keptAs).isFile()) << keptAs.toStdString();
    EXPECT_EQ(env.window().Personal().rowCount(), staff);
    EXPECT_EQ(payrollFigures(), before);
    EXPECT_TRUE(filesIn(configuredBackupDir()).contains(QFileInfo(file).fileName()))
        << "backups are never deleted";
}

// A restore that does not go through switches nothing: the settings, the working file and the
// connection stay, and no new file stays beside the working one.
TEST_F(BackupMenuTest, RefusedRestoreSwitchesNothing) {
    const QString file = backUpFromMenu();
    const QString bad = env.home().file(QStringLiteral("bad.fbk"));
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(8192, '\x21'));
    }
    const QString folder = QFileInfo(working).absolutePath();
    const QStringList filesBefore = filesIn(folder);
    struct Case {
        const char* name;
        QString password, file;
        bool agree;
        const char* says;
    } cases[] = {
        {"wrong password", QStringLiteral("580247x"), file, true, "Неверный пароль"},
        {"corrupted backup", kPassword, bad, true, "Восстановление не выполнено"},
        {"not confirmed", kPassword, file, false, "Восстановление отменено"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().messages.clear();
        runRestore(c.password, c.file, c.agree);
        ASSERT_FALSE(dialogs().messages.isEmpty());
        EXPECT_TRUE(dialogs().messages.last().contains(QString::fromUtf8(c.says)))
            << dialogs().messages.last().toStdString();
        EXPECT_EQ(pathBase(), working);
        EXPECT_TRUE(env.dm().Database.isOpen());
        EXPECT_EQ(env.dm().Database.path(), working);
        EXPECT_EQ(filesIn(folder), filesBefore);
    }
}

// The second choice backs up the classifier database; restoring that backup replaces the
// classifier's file and setting and leaves the main database and its connection alone.
TEST_F(BackupMenuTest, ClassifierOnTheSecondChoiceAndItsRestore) {
    const QString kladr = configuredKladrPath();
    schema::createKladrDatabase(kladr, fb::Credentials());
    dialogs().confirmAnswers = {false, true};
    env.window().menuAction(kBackupItem)->trigger();
    ASSERT_FALSE(dialogs().messages.isEmpty());
    const QString said = dialogs().messages.last();
    ASSERT_TRUE(said.startsWith(QStringLiteral("Резервная копия создана:"))) << said.toStdString();
    const QString file = said.section(QStringLiteral("\r\n"), 1, 1);
    EXPECT_TRUE(QFileInfo(file).fileName().startsWith(QStringLiteral("kladr_"))) << file.toStdString();
    EXPECT_TRUE(dialogs().questions.value(1).contains(kladr)) << "the second question names the classifier";

    dialogs().messages.clear();
    runRestore(kPassword, file, true);
    ASSERT_FALSE(dialogs().messages.isEmpty());
    ASSERT_TRUE(dialogs().messages.last().startsWith(QStringLiteral("База восстановлена:")))
        << dialogs().messages.join(u'|').toStdString();
    const QString restored = Registry().readString(reg::Common, QStringLiteral("KladrPath"));
    EXPECT_NE(restored, kladr);
    EXPECT_EQ(QFileInfo(restored).absolutePath(), QFileInfo(kladr).absolutePath());
    EXPECT_TRUE(QFileInfo(restored).fileName().startsWith(QStringLiteral("kladr_restored_")))
        << restored.toStdString();
    EXPECT_FALSE(QFileInfo::exists(kladr));
    EXPECT_EQ(pathBase(), working);
    EXPECT_TRUE(QFileInfo::exists(working));
    EXPECT_TRUE(env.dm().Database.isOpen());
    EXPECT_EQ(env.dm().Database.path(), working);
    // No restored main database was left beside the working one on the way.
    for (const QString& name : filesIn(QFileInfo(working).absolutePath()))
        EXPECT_FALSE(name.startsWith(QStringLiteral("dalver_restored_"))) << name.toStdString();
}

// Only the administrator restores, and only where the database file is this machine's.
TEST(BackupMenu, RestoreAsksNothingOfOtherRolesNorInNetworkMode) {
    for (const bool network : {false, true}) {
        MainWindowEnv env(MainWindowEnv::Data::Demo, network ? 1 : 2);
        ASSERT_TRUE(env.connect());
        if (network)
            Registry().write(reg::Common, QStringLiteral("BaseLocal"), false);
        env.dialogs().inputAnswers = {QStringLiteral("580247")};
        env.window().menuAction(kRestoreItem)->trigger();
        EXPECT_TRUE(env.dialogs().asked.empty()) << "no password asked";
        ASSERT_EQ(env.dialogs().messages.size(), 1);
        EXPECT_TRUE(env.dialogs().messages.first().contains(
            network ? QStringLiteral("на сервере") : QStringLiteral("только Администратору")))
            << env.dialogs().messages.first().toStdString();
    }
}
