// The payroll page's buttons "Справка У-1" and "Справка У-2" on a signed-in main window: each asks
// its question, saves the certificate of the employee under the cursor in the forms folder's
// "Справки", says where and opens it.
#include "app/TF_Main.h"
#include "app/open_saved_form.h"
#include "core/session.h"
#include "filing/dismissal/dismissal_certificate.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include "support/main_window_env.h"

#include <QAction>
#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {

// Runs both buttons on the demo data through the environment's dialog stubs. confirmAnswers
// scripts the answer to each question, while questions and messages record what was asked and
// said, so each case clears them first.
TEST(DismissalPage, ButtonsSaveTheCurrentEmployeesCertificates) {
    MainWindowEnv env(MainWindowEnv::Data::Demo);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    const QString formsDir = env.home().file(QStringLiteral("forms/"));
    // The certificates are filled from templates in the forms folder's templates folder, so both
    // shipped templates are copied there before the session is pointed at this forms folder.
    QDir().mkpath(formsDir + kTemplatesFolder);
    for (const QString& name : {dismissal::kOrdinaryTemplate, dismissal::kClosingTemplate})
        ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                QDir(formsDir + kTemplatesFolder).filePath(name)));
    session().FormsDir = formsDir;
    env.window().chooseMonth(3);
    env.window().Personal().setCurrentRow(2);
    // Row 2 of month 3 is the employee under the cursor, and each saved name must begin with this
    // trimmed surname.
    const QString fam = env.window().Personal().field(QStringLiteral("FAM")).toString().trimmed();
    QStringList opened;
    // The replacement opener only records paths, so nothing is opened during the test; the
    // previous opener is put back at the end.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });

    // Each button with its kind and the start of the path it saves under the forms folder.
    const struct {
        const char* button;
        dismissal::Kind kind;
        const char* prefix;
    } cases[] = {
        {"Btn_U1", dismissal::Kind::Ordinary, "Справки/Справка на увольнение "},
        {"Btn_U2", dismissal::Kind::Closing, "Справки/Справка на увольнение (закрытие) "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.button);
        env.dialogs().messages.clear();
        env.dialogs().questions.clear();
        opened.clear();
        QAction* action = env.window().findChild<QAction*>(QString::fromLatin1(c.button));
        ASSERT_NE(action, nullptr);
        // The first trigger answers no and must save nothing; the second answers yes.
        env.dialogs().confirmAnswers = {false};
        action->trigger();
        EXPECT_TRUE(opened.isEmpty()) << "Cancel saves nothing";
        env.dialogs().confirmAnswers = {true};
        action->trigger();
        // Each trigger asks once, the cancelled one and the confirmed one, so the same question is
        // recorded twice.
        EXPECT_EQ(env.dialogs().questions, QStringList(2, dismissal::question(c.kind)));
        ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
        EXPECT_TRUE(opened[0].startsWith(formsDir + QString::fromUtf8(c.prefix) + fam)) << opened[0].toStdString();
        // The name ends in the year and the chosen month 3, and the file must really exist on
        // disk.
        EXPECT_TRUE(opened[0].endsWith(QStringLiteral("_2012_3.ods")));
        EXPECT_TRUE(QFile::exists(opened[0]));
        EXPECT_EQ(env.dialogs().messages, QStringList{dismissal::savedMessage(opened[0], c.kind)});
    }
    setSavedFormOpener(previous);
}

} // namespace
