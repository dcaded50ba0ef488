// The printed social-tax forms and the pension-contribution shares from the main window of the
// demo enterprise: the payroll page's "Инд. карта ЕСН", the advance-payment button of "Суммы ЕСН"
// and the menu item of the shares window. Each form the window saves has the same figures as
// the one the batch verb saves.
#include "app/open_saved_form.h"
#include "core/registry.h"
#include "core/session.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"
#include "taxes/esn_forms/esn_advance_form.h"
#include "taxes/esn_forms/esn_card_form.h"
#include "taxes/esn_forms/esn_forms.h"
#include "taxes/pension_shares/pension_shares_report.h"

#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/main_window_env.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Every cell of two saved forms' first sheets holds the same value and text.
void expectSameCells(const QString& a, const QString& b) {
    // Both saved forms are read whole, but only their sheets named "Лист1" are compared.
    const odsread::Document da = odsread::read(a), db = odsread::read(b);
    const odsread::Sheet& sa = da.sheet(QStringLiteral("Лист1"));
    const odsread::Sheet& sb = db.sheet(QStringLiteral("Лист1"));
    // The loop below looks up b's cell for each of a's cells, so this size check is what catches
    // cells that only b holds.
    EXPECT_EQ(sa.cells.size(), sb.cells.size());
    int numbers = 0;
    for (const auto& [at, cell] : sa.cells) {
        const odsread::Cell* other = sb.at(at.first, at.second);
        ASSERT_NE(other, nullptr) << at.first << "," << at.second;
        EXPECT_EQ(other->value, cell.value) << at.first << "," << at.second;
        EXPECT_EQ(other->text, cell.text) << at.first << "," << at.second;
        // Counts the cells whose value reads as a nonzero number; text and empty values add
        // nothing.
        numbers += cell.value.toDouble() != 0.0;
    }
    // Two empty or all-zero forms would also match cell for cell, so the forms must hold more than
    // ten nonzero figures.
    EXPECT_GT(numbers, 10) << "the forms hold figures";
}

// Each test gets a forms folder holding copies of the shipped card, advance and proportional
// templates. Each saved form the program would open is recorded in `opened` instead.
class EsnFormsWindow : public ::testing::Test {
protected:
    EsnFormsWindow() {
        formsDir = env.home().file(QStringLiteral("forms/"));
        localDir = env.home().file(QStringLiteral("local"));
        sharedDir = env.home().file(QStringLiteral("shared"));
        // formsDir ends with a slash, so appending kTemplatesFolder names a subfolder of it.
        QDir().mkpath(formsDir + kTemplatesFolder);
        for (const QString& name : {esnforms::kCardTemplate, esnforms::kAdvanceTemplate, pfrshares::kProportionalTemplate})
            EXPECT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + name),
                                    QDir(formsDir + kTemplatesFolder).filePath(name)));
        // The previous opener is kept so the destructor can put it back once the test ends.
        previousOpener = setSavedFormOpener([this](const QString& path) { opened << path; });
    }
    ~EsnFormsWindow() override { setSavedFormOpener(previousOpener); }

    // Each test calls this first. The registry's "FormsLocal" is where forms are written and
    // "Forms" is the folder the messages name.
    void connect() {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        Registry().write(reg::Common, QStringLiteral("FormsLocal"), localDir);
        Registry().write(reg::Common, QStringLiteral("Forms"), sharedDir);
        session().FormsDir = formsDir;
        // Month 6 of the demo's working year, 2012; this is the "_2012_6" in the card's file name.
        session().CurrMonth = 6;
        // Connecting may say or ask things, so the lists are emptied and each test sees only its
        // own dialogs.
        env.dialogs().messages.clear();
        env.dialogs().questions.clear();
    }

    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
    QString formsDir, localDir, sharedDir;
    QStringList opened;
    SavedFormOpener previousOpener;
};

TEST_F(EsnFormsWindow, ThePayrollPagesCardIsTheBatchVerbsCard) {
    connect();
    // The card is printed for the employee of the current payroll row, so the IDN is read from
    // that same row.
    env.window().Personal().setCurrentRow(2);
    const int idn = int(env.window().Personal().field(QStringLiteral("IDN")).toInt());
    QAction* button = env.window().findChild<QAction*>(QStringLiteral("Btn_KartaEsn"));
    ASSERT_NE(button, nullptr);

    // The scripted confirmation answers the first question with No.
    env.dialogs().confirmAnswers = {false};
    button->trigger();
    EXPECT_EQ(env.dialogs().questions, QStringList{QStringLiteral("Распечатать Индивидуальную карточку ЕСН?")});
    EXPECT_TRUE(opened.isEmpty()) << "Cancel prints nothing";

    env.dialogs().confirmAnswers = {true};
    button->trigger();
    ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_TRUE(opened[0].startsWith(localDir + QStringLiteral("/Индивидуальные карты ЕСН/")));
    // With employee IDN 7, for example, the name ends in " (№7)_2012_6 работодатель 1.ods": the
    // employee, the year, month 6 and employer 1.
    EXPECT_TRUE(opened[0].endsWith(QStringLiteral(" (№%1)_2012_6 работодатель 1.ods").arg(idn))) << opened[0].toStdString();
    // The file is written under localDir, but the message names the same relative path under
    // sharedDir. localDir/x.ods is shown as sharedDir/x.ods.
    const QString shown = sharedDir + opened[0].mid(localDir.size());
    EXPECT_EQ(env.dialogs().messages,
              QStringList{QStringLiteral("Документ \"Инд. карточка ЕСН\" сохранён в \r\n") + shown});

    const QString batchDir = env.home().file(QStringLiteral("batch"));
    // The batch verb gets the same employee, period, employer, database and templates. It writes
    // into its own folder so the two files stay apart.
    const CliRun run = runCliWith({"esn-card", "--idn", QString::number(idn), "--year", "2012", "--month", "6",
                                   "--employer", "1", "--main", env.dm().Database.path(), "--forms", formsDir,
                                   "--out", batchDir});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // The verb prints the path of the form it saved; trimming drops the trailing newline.
    expectSameCells(opened[0], run.out.trimmed());
}

TEST_F(EsnFormsWindow, TheAdvancePaymentButtonAsksTheQuarter) {
    connect();
    QWidget* page = env.window().page(QStringLiteral("Суммы ЕСН"));
    ASSERT_NE(page, nullptr);
    auto* button = page->findChild<QPushButton*>(QStringLiteral("Btn_AvansPlat"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("  Расчет авансовых платежей по страховым взносам"));

    // Cancel ends the command; a wrong answer is said and makes nothing.
    env.dialogs().inputAnswers = {std::nullopt, QStringLiteral("x"), QStringLiteral("5")};
    // The three clicks each take one scripted answer in order. nullopt cancels silently, while "x"
    // and "5" are each refused with kWrongQuarter, so two messages come and no file does.
    for (int i = 0; i < 3; ++i)
        button->click();
    ASSERT_FALSE(env.dialogs().asked.empty());
    EXPECT_EQ(env.dialogs().asked[0].caption, QStringLiteral("Расчет авансовых платежей"));
    EXPECT_EQ(env.dialogs().asked[0].text, QStringLiteral("Введите номер квартала для расчета платежей"));
    // The quarter question offers 1 as its default answer.
    EXPECT_EQ(env.dialogs().asked[0].value, QStringLiteral("1"));
    EXPECT_EQ(env.dialogs().messages, (QStringList{esnforms::kWrongQuarter, esnforms::kWrongQuarter}));
    EXPECT_TRUE(opened.isEmpty());

    env.dialogs().messages.clear();
    env.dialogs().inputAnswers = {QStringLiteral("2")};
    button->click();
    // Unlike the card, the advance form is opened straight from the shared folder, with no
    // subfolder.
    ASSERT_EQ(opened, QStringList{QDir(sharedDir).filePath(QStringLiteral("ЕСН-2кв. 2012 работодатель 1.ods"))})
        << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_TRUE(env.dialogs().messages.isEmpty());
    // The last stage's text gives way to the name of the file saved.
    EXPECT_EQ(env.window().panel(2), savedFileText(opened[0]));

    // The second quarter is given to the batch verb so both forms cover the same months.
    const QString batchDir = env.home().file(QStringLiteral("batch"));
    const CliRun run = runCliWith({"esn-advance", "--year", "2012", "--quarter", "2", "--employer", "1", "--main",
                                   env.dm().Database.path(), "--forms", formsDir, "--out", batchDir});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    expectSameCells(opened[0], run.out.trimmed());
}

TEST_F(EsnFormsWindow, TheMenuItemOpensTheSharesWindowOnTheWorkingYear) {
    connect();
    QAction* item = env.window().menuAction(QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам"));
    ASSERT_NE(item, nullptr);
    QString year;
    bool shown = false;
    // trigger() blocks inside the modal dialog's own event loop. This zero-delay timer therefore
    // fires while the dialog is up, reads its year and cancels it so trigger() can return.
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            shown = true;
            year = dialog->findChild<QLineEdit*>(QStringLiteral("God"))->text();
            dialog->findChild<QPushButton*>(QStringLiteral("Bt_Cancel"))->click();
        }
    });
    item->trigger();
    // If no modal dialog was active when the timer fired, shown stays false and year stays empty.
    EXPECT_TRUE(shown);
    EXPECT_EQ(year, QStringLiteral("2012"));
    EXPECT_TRUE(env.dialogs().messages.isEmpty());
}

} // namespace
