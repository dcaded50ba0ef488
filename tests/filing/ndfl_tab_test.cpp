// The income-tax reports on the main window: the tab "Отчет в ГНИ" exporting what the batch
// command exports, byte for byte, after saying how many records go; a bad inspection code refused;
// and the payroll page's button "2-НДФЛ" and F9 of the tab "Форма 1-НДФЛ" saving the current
// employee's certificate and tax card.
#include "app/open_saved_form.h"
#include "core/registry.h"
#include "core/session.h"
#include "filing/ndfl/ndfl_certificate.h"
#include "filing/ndfl/ndfl_layouts.h"
#include "ndfl_fixture.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/main_window_env.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFileInfo>
#include <QTest>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

namespace {

TEST(NdflTab, TheButtonWritesWhatTheBatchCommandWrites) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    // ExportDBF is written before connecting, so the tab's export lands in windowDir.
    const QString windowDir = env.home().file(QStringLiteral("window")),
                  batchDir = env.home().file(QStringLiteral("batch"));
    Registry().write(reg::Common, QStringLiteral("ExportDBF"), windowDir);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    ndflfix::addYear2012(env.dm());

    QWidget* page = env.window().findChild<QWidget*>(QStringLiteral("TabSheet8"));
    ASSERT_NE(page, nullptr);
    auto* code = page->findChild<QLineEdit*>(QStringLiteral("Kod_GNI"));
    auto* button = page->findChild<QPushButton*>(QStringLiteral("Button2"));
    ASSERT_TRUE(code && button);
    // The inspection code field starts as "3711".
    EXPECT_EQ(code->text(), u"3711");
    EXPECT_EQ(button->text(), u"Экспорт в \"Налогоплательщик ЮЛ\"");

    // A code with a letter is refused with a message, and windowDir stays empty.
    code->setText(QStringLiteral("37x1"));
    button->click();
    EXPECT_EQ(env.dialogs().messages, QStringList{QStringLiteral("Код налоговой инспекции - четыре цифры.")});
    EXPECT_EQ(dbfread::filesIn(windowDir), QStringList());

    env.dialogs().messages.clear();
    code->setText(QStringLiteral("3702"));
    button->click();
    // The count first; at the end where the certificates went, whom they leave out and why, and
    // the deductions of the earlier law they do not carry.
    ASSERT_EQ(env.dialogs().messages.size(), 2) << env.dialogs().messages.join(u'|').toStdString();
    // Only Алексеева and Борисов are counted. Васильева has income only in 2011, Григорьев only
    // from employer 2, and Дмитриев is left out for lacking a passport.
    EXPECT_EQ(env.dialogs().messages[0], QStringLiteral("Записей для выгрузки - 2"));
    const QString closing = env.dialogs().messages[1];
    EXPECT_TRUE(closing.startsWith(QStringLiteral("Выгружено справок: 2 в ") +
                                   QDir::toNativeSeparators(QDir(windowDir).filePath(QStringLiteral("Export_UL")))))
        << closing.toStdString();
    EXPECT_TRUE(closing.contains(QStringLiteral("Не вошли в отчет (1):\r\nДмитриев Денис Олегович - нет паспорта")))
        << closing.toStdString();
    // The fixture's January counts for codes 108, 110 and 111 have no place in the 2012 layout, so
    // the closing message names them.
    EXPECT_TRUE(closing.contains(QStringLiteral("вычеты с кодами 108, 110, 111"))) << closing.toStdString();

    // The same run from the batch command: the same list, status 1, the summary last.
    const CliRun run = runCliWith({"export-ndfl", "--year", "2012", "--employer", "1", "--gni", "3702", "--out",
                                   batchDir});
    // The run exits with status 1 because one person is left out. The files are still written and
    // are compared below.
    ASSERT_EQ(run.code, 1) << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(u"left out: Дмитриев Денис Олегович (IDN 5): нет паспорта")) << run.out.toStdString();
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    // Income rows: Алексеева has four (30000 + 31000.50 + 5000.25 + 32000 = 98000.75) and Борисов
    // two (10000 + 12000). That makes 6 rows and 120000.75 in total. Борисов's May row belongs to
    // employer 2 and is not counted.
    EXPECT_EQ(lines.last(), QStringLiteral("export-ndfl: layout 2012, 2 employees, 6 income rows, income 120000.75; "
                                           "1 left out, income 15000.00, in ") +
                                QDir::toNativeSeparators(QDir(batchDir).filePath(QStringLiteral("Export_UL"))));
    for (const QString& name : ndfl::filesOf(ndfl::Layout::Y2012)) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray fromWindow = dbfread::bytesOf(QDir(windowDir).filePath(name));
        // Requiring more than 100 bytes keeps two empty or missing files from passing the equality
        // check.
        EXPECT_GT(fromWindow.size(), 100);
        EXPECT_EQ(dbfread::bytesOf(QDir(batchDir).filePath(name)), fromWindow);
    }
    // doc1's field N2 carries the inspection code typed into the tab.
    EXPECT_EQ(dbfread::read(QDir(windowDir).filePath(QStringLiteral("Export_UL/doc1.dbf"))).record(0)[u"N2"],
              QJsonValue("3702"));
    // An unknown layout "2007" and a two-digit inspection code both make the command exit with
    // status 2.
    EXPECT_EQ(runCliWith({"export-ndfl", "--year", "2012", "--employer", "1", "--layout", "2007"}).code, 2);
    EXPECT_EQ(runCliWith({"export-ndfl", "--year", "2012", "--employer", "1", "--gni", "37"}).code, 2);
}

TEST(NdflTab, ThePayrollButtonSavesTheCurrentEmployeesCertificate) {
    MainWindowEnv env(MainWindowEnv::Data::Created, 1);
    ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
    ndflfix::addYear2012(env.dm());
    const QString formsDir = env.home().file(QStringLiteral("forms/"));
    // Both shipped templates are copied under the forms folder, which the session then points to.
    QDir().mkpath(formsDir + kTemplatesFolder);
    for (const QString& name : {ndfl::kCertificateTemplate, ndfl::kTaxCardTemplate})
        ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                QDir(formsDir + kTemplatesFolder).filePath(name)));
    session().FormsDir = formsDir;
    env.window().RefreshPersonal();
    QStringList opened;
    // The opener is replaced so that saved forms are recorded rather than opened. The previous
    // opener is restored at the end.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });

    QAction* action = env.window().findChild<QAction*>(QStringLiteral("Btn_2NDFL"));
    ASSERT_NE(action, nullptr);
    // Declining the question saves and opens nothing.
    env.dialogs().confirmAnswers = {false};
    action->trigger();
    EXPECT_EQ(env.dialogs().questions, QStringList{QStringLiteral("Распечатать 2-НДФЛ?")});
    EXPECT_TRUE(opened.isEmpty());

    env.dialogs().messages.clear();
    env.dialogs().confirmAnswers = {true};
    action->trigger();
    ASSERT_EQ(opened.size(), 1);
    EXPECT_TRUE(QFile::exists(opened[0]));
    // The certificate is saved in the "2-НДФЛ" folder under the forms folder.
    EXPECT_TRUE(opened[0].startsWith(formsDir + QStringLiteral("2-НДФЛ/")));
    EXPECT_EQ(env.dialogs().messages, QStringList{ndfl::certificateSavedMessage(opened[0])});

    // F9 in the grid of "Форма 1-НДФЛ": the same employee's tax card.
    auto* grid = env.window().findChild<QWidget*>(QStringLiteral("Tab_NDFL"))->findChild<QAbstractItemView*>(
        QStringLiteral("DBGrid12"));
    ASSERT_NE(grid, nullptr);
    env.dialogs().questions.clear();
    env.dialogs().messages.clear();
    env.dialogs().confirmAnswers = {true};
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(env.dialogs().questions, QStringList{QStringLiteral("Распечатать Форму 1-НДФЛ?")});
    ASSERT_EQ(opened.size(), 2);
    // The tax card keeps the certificate's file name but goes into the "1-НДФЛ" folder.
    EXPECT_EQ(QFileInfo(opened[1]).fileName(), QFileInfo(opened[0]).fileName());
    EXPECT_TRUE(opened[1].startsWith(formsDir + QStringLiteral("1-НДФЛ/")));
    EXPECT_EQ(env.dialogs().messages,
              QStringList{ndfl::certificateSavedMessage(opened[1], ndfl::PersonForm::TaxCard1)});

    // The payroll page's "1-НДФЛ": asked, then the same tax card again.
    QAction* taxCard = env.window().findChild<QAction*>(QStringLiteral("Btn_1NDFL"));
    ASSERT_NE(taxCard, nullptr);
    env.dialogs().questions.clear();
    // The first answer cancels the first trigger, and the second answer lets the second trigger
    // save the tax card.
    env.dialogs().confirmAnswers = {false, true};
    taxCard->trigger();
    EXPECT_EQ(opened.size(), 2) << "Cancel prints nothing";
    taxCard->trigger();
    EXPECT_EQ(env.dialogs().questions,
              (QStringList{QStringLiteral("Распечатать 1-НДФЛ?"), QStringLiteral("Распечатать 1-НДФЛ?")}));
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(QFileInfo(opened[2]).fileName(), QFileInfo(opened[1]).fileName());
    EXPECT_TRUE(opened[2].startsWith(formsDir + QStringLiteral("1-НДФЛ/")));
    setSavedFormOpener(previous);
}

} // namespace
