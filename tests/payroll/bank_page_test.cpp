// The tab "СберБанк" and the windows of the bank and accounting work, driven through their
// controls on a signed-in main window; what they show is checked against the store, the files
// and the batch forms.

#include "payroll/bank_fixture.h"
#include "reports/ods_reader.h"
#include "support/cli_run.h"
#include "support/dbf_reader.h"
#include "support/main_window_env.h"

#include "app/browse_query.h"
#include "app/date_box.h"
#include "app/open_saved_form.h"
#include "core/registry.h"
#include "core/session.h"
#include "payroll/bank/TF_Exp1C.h"
#include "payroll/bank/TF_TablePrem.h"
#include "payroll/bank/accounting_exchange.h"
#include "payroll/bank/bank_forms.h"
#include "payroll/bank/bank_register_export.h"
#include "payroll/bank/bank_settings.h"
#include "payroll/bank/bank_store.h"
#include "reports/template_install.h"
#include "reports/template_paths.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFocusEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs `work` on the next modal window that `open` shows.
bool onNextModal(const std::function<void()>& open, const std::function<void(QDialog&)>& work) {
    // The flag is set only inside the timer callback, so a false return means `open` showed no
    // modal window at the moment the queued timer ran.
    bool opened = false;
    // The zero-delay timer is queued before `open()`, so it fires inside the modal window's own
    // event loop, while that window is the active modal widget. The reference captures stay valid
    // because the callback always runs before this function returns: either inside `open()` or in
    // the `processEvents` below.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        opened = true;
        work(*dialog);
        // If `work` left the window open, for example after a refused OK, rejecting it ends the
        // modal loop so that `open()` can return instead of blocking the test.
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
    open();
    // When `open()` showed no modal window, the queued timer fires here instead. It finds no
    // active modal widget and leaves `opened` false.
    QApplication::processEvents();
    return opened;
}

// Each test gets a signed-in main window on a freshly created database, holding employer 1's
// people and payments only, with the bank tab brought to the front.
class BankPageTest : public ::testing::Test {
protected:
    // The second argument is the role, as in the role test at the end: role 1 is the one that
    // finds the bonus-table button enabled.
    MainWindowEnv env{MainWindowEnv::Data::Created, 1};
    QWidget* page = nullptr;
    QString formsDir;

    void SetUp() override {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        // With `false` there is no second employer and no `rab2` column. Employer 1 has three
        // people and three transfers: 12345.67, 8000.00 and 5000.00.
        bankfix::fill(env.dm(), false);
        formsDir = env.home().file(QStringLiteral("forms/"));
        QDir().mkpath(formsDir + kTemplatesFolder);
        // The register template is copied into this test's own forms folder. Printing from the tab
        // and the `bank-register` command both build the sheet from it. `QFile::copy` returns
        // false if the target already exists.
        ASSERT_TRUE(QFile::copy(QDir(shippedTemplatesDir()).filePath(kTemplatesFolder + u'/' + bank::kRegisterTemplate),
                                QDir(formsDir + kTemplatesFolder).filePath(bank::kRegisterTemplate)));
        session().FormsDir = formsDir;
        // Reloads the staff browse so that the rows written by `fill` can be located by IDN.
        env.window().RefreshPersonal();
        page = env.window().page(QStringLiteral("СберБанк"));
        ASSERT_NE(page, nullptr);
        // The page sits two levels below its `QTabWidget`. Making it current is what makes the tab
        // read the employer's bank details, which the first test checks.
        auto* tabs = page->parentWidget()->parentWidget();
        ASSERT_TRUE(qobject_cast<QTabWidget*>(tabs));
        qobject_cast<QTabWidget*>(tabs)->setCurrentWidget(page);
    }
    template <typename T>
    T* control(const char* name) {
        // `findChild` searches all descendants by object name. A missing control is recorded as a
        // non-fatal failure naming it, and the pointer is returned as is.
        T* c = page->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void click(const char* name) { control<QPushButton>(name)->click(); }
    // The document of the fixture: March 2012, pay, dated 05.04.2012.
    void chooseDocument() {
        control<QSpinBox>("Bank_God")->setValue(2012);
        control<QComboBox>("Bank_Osn")->setCurrentText(QStringLiteral("Заработная плата"));
        control<QComboBox>("Bank_Mes")->setCurrentIndex(2);
        control<DateBox>("Bank_Data")->setDate(bankfix::kDocDate);
        // The signal is emitted by hand, as a clerk leaving the field would cause, so the tab
        // takes up the chosen document. The label then shows the fixture's description.
        emit control<DateBox>("Bank_Data")->editingFinished();
    }
    void locate(int idn) {
        BrowseQuery& personal = env.window().Personal();
        // Locating moves the staff browse's current row, and the tab's current-employee amount
        // `Bank_Tek_Summa` follows it.
        ASSERT_TRUE(personal.locate(QStringLiteral("IDN"), idn));
    }
};

TEST_F(BankPageTest, AnAmountEnteredShowsOnTheTabAndInTheTotalsAndTheExport) {
    // Showing the tab reads the employer's bank details.
    EXPECT_EQ(control<QLineEdit>("Bank_Naim")->text(), QStringLiteral("Костромское ОСБ 8640"));
    EXPECT_EQ(control<QLineEdit>("Bank_Nomer")->text(), QStringLiteral("4127"));
    chooseDocument();
    EXPECT_EQ(control<QLabel>("Bank_Label")->text(), bankfix::description());

    // Enter on Петрова: the amount window, preset to her transfer, stores the new amount.
    locate(1);
    // The shown amount is Петрова's stored transfer, formatted with two decimals.
    EXPECT_EQ(control<QLineEdit>("Bank_Tek_Summa")->text(), QStringLiteral("12345.67"));
    QString caption, preset;
    ASSERT_TRUE(onNextModal([&] { click("Btn_Summa"); },
                            [&](QDialog& d) {
                                caption = d.windowTitle();
                                auto* amount = d.findChild<QLineEdit*>(QStringLiteral("Summa"));
                                preset = amount->text();
                                amount->setText(QStringLiteral("15000.50"));
                                d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
                            }));
    EXPECT_EQ(caption, QStringLiteral("ПЕТРОВА АННА СЕРГЕЕВНА"));
    EXPECT_EQ(preset, QStringLiteral("12345.67"));
    // Locating again re-reads the shown amount after the amount window has saved.
    locate(1);
    EXPECT_EQ(control<QLineEdit>("Bank_Tek_Summa")->text(), QStringLiteral("15000.50"));
    // The arguments are employer 1, person 1, the document date and its description. Argument 2 is
    // the employer and argument 3 the person, as the check for Алексеев (person 2) below shows.
    EXPECT_EQ(bank::payment(env.dm(), 1, 1, bankfix::kDocDate, bankfix::description())->toString(2),
              QStringLiteral("15000.50"));

    // 0.00 for Алексеев removes his transfer.
    locate(2);
    ASSERT_TRUE(onNextModal([&] { click("Btn_Summa"); },
                            [&](QDialog& d) {
                                d.findChild<QLineEdit*>(QStringLiteral("Summa"))->setText(QStringLiteral("0.00"));
                                d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
                            }));
    // An empty result means no transfer row remains for him in this document.
    EXPECT_FALSE(bank::payment(env.dm(), 1, 2, bankfix::kDocDate, bankfix::description()));

    // The totals the button shows are the store's.
    env.dialogs().messages.clear();
    // After the two edits the document holds Петрова's 15000.50 plus Борисова's 5000.00: 2
    // records, 20000.50 in total.
    click("BitBtn14");
    EXPECT_EQ(env.dialogs().messages,
              QStringList{QStringLiteral("Итоговые данные по документу:\r\nКоличество записей: 2 шт.\r\n"
                                         "Общая сумма: 20000.50 руб.")});

    // Cancel writes nothing.
    control<QLineEdit>("Bank_Plat_Nomer")->setText(QStringLiteral("17"));
    // The order number and date feed the export, where record 1's field B must read 17, and the
    // printed register heading.
    control<DateBox>("Bank_Plat_Data")->setDate(QDate(2012, 4, 6));
    const QString folder = bank::registerFolder();
    env.dialogs().messages.clear();
    // The question is answered "no": no message is shown and no file appears in the register
    // folder.
    env.dialogs().confirmAnswers = {false};
    click("Btn_Export");
    EXPECT_EQ(env.dialogs().questions.last(),
              QStringLiteral("Выгрузить базу для передачи в Сбербанк?\r\n") + bankfix::description());
    EXPECT_TRUE(env.dialogs().messages.isEmpty());
    EXPECT_TRUE(dbfread::filesIn(folder).isEmpty());

    // OK: the file, and the message's total is the file's total, the document's less the payment
    // left out for want of an account.
    env.dialogs().confirmAnswers = {true};
    env.dialogs().fileAnswers = {QString()};
    click("Btn_Export");
    const QString file = QDir(folder).filePath(QStringLiteral("b734127007.dbf"));
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    // The total is 15000.50, the 20000.50 of the document less Борисова's 5000.00, which is left
    // out because she has no account. The message names her.
    EXPECT_TRUE(env.dialogs().messages[0].startsWith(QStringLiteral("Сформирован файл ") + file +
                                                     QStringLiteral("\r\nна общую сумму: 15000.50 руб.")))
        << env.dialogs().messages[0].toStdString();
    EXPECT_TRUE(env.dialogs().messages[0].contains(QStringLiteral("Борисова Ольга Ивановна")));
    const dbfread::Table t = dbfread::read(file);
    // The file must hold 6 + 1 + 1 = 8 records. Record 7, the last, carries the exported total in
    // field F, and record 1 the order number in field B.
    ASSERT_EQ(t.count(), 6 + 1 + 1);
    EXPECT_EQ(t.record(7)[u"F"].toString(), QStringLiteral("15000.50"));
    EXPECT_EQ(t.record(1)[u"B"].toString(), QStringLiteral("17"));

    // The register form lists the same payments and sum.
    QStringList opened;
    // The recorder replaces the form opener, so printing hands over the saved path instead of
    // opening the sheet. The returned previous opener is restored at once so later code opens
    // forms normally.
    const SavedFormOpener previous = setSavedFormOpener([&](const QString& path) { opened << path; });
    click("Btn_Print");
    setSavedFormOpener(previous);
    ASSERT_EQ(opened.size(), 1) << env.dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(QFileInfo(opened[0]).fileName(), QStringLiteral("Реестр - 2012 Март Заработная плата 05.04.2012 работодатель 1.ods"));
    const odsread::Sheet sheet = odsread::read(opened[0]).sheets.at(0);
    // Positions are (column, row). Text cells compare as shown, while the amount cells compare
    // their raw value, 15000.5, without the trailing zero.
    EXPECT_EQ(sheet.text(1, 2), QStringLiteral("Платежное поручение № 17 от 06.04.2012"));
    EXPECT_EQ(sheet.text(1, 3), QStringLiteral("на общую сумму: 15000.50 руб."));
    EXPECT_EQ(sheet.text(1, 6), QStringLiteral("ПЕТРОВА АННА СЕРГЕЕВНА"));
    EXPECT_EQ(sheet.text(2, 6), QStringLiteral("40817810000000000001"));
    EXPECT_EQ(sheet.at(3, 6)->value, QStringLiteral("15000.5"));
    EXPECT_EQ(sheet.text(2, 7), QStringLiteral("            ИТОГО:"));
    EXPECT_EQ(sheet.at(3, 7)->value, QStringLiteral("15000.5"));

    // The batch form saves the same register.
    const CliRun run = runCliWith({QStringLiteral("bank-register"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--document"), bankfix::description(), QStringLiteral("--order"),
                                   QStringLiteral("17"), QStringLiteral("--date"), QStringLiteral("06.04.2012"),
                                   QStringLiteral("--forms"), formsDir, QStringLiteral("--main"),
                                   env.dm().Database.path()});
    // The batch command gets the same employer, document, order number, date, forms folder and
    // database, and prints the path it saved.
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // It saves to the very path the tab printed to. The `sheet` read earlier is therefore compared
    // with what the command wrote over it, cell by cell for columns 0–3 and rows 0–8.
    EXPECT_EQ(run.out.trimmed(), opened[0]);
    const odsread::Sheet batch = odsread::read(opened[0]).sheets.at(0);
    for (int row = 0; row <= 8; ++row)
        for (int column = 0; column <= 3; ++column)
            EXPECT_EQ(batch.text(column, row), sheet.text(column, row)) << column << "," << row;
}

// Борисова has no account number. An amount entered for her used to close the window as if saved,
// with her transfer of 5000.00 deleted and nothing recorded; the clerk is now told why and the
// window stays open with the document as it was, until 0.00 or cancelling.
TEST_F(BankPageTest, AnAmountForAnEmployeeWithoutAnAccountIsRefusedAndTheWindowStaysOpen) {
    chooseDocument();
    locate(3);
    // Her stored transfer, 5000.00, is preset before the refused amount is tried.
    EXPECT_EQ(control<QLineEdit>("Bank_Tek_Summa")->text(), QStringLiteral("5000.00"));
    env.dialogs().messages.clear();
    bool openAfterSave = false;
    int result = -1;
    ASSERT_TRUE(onNextModal([&] { click("Btn_Summa"); },
                            [&](QDialog& d) {
                                d.findChild<QLineEdit*>(QStringLiteral("Summa"))->setText(QStringLiteral("8820.00"));
                                d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
                                // Visibility and result are read right after OK, before
                                // `onNextModal` rejects the still-open window.
                                openAfterSave = d.isVisible();
                                result = d.result();
                            }));
    EXPECT_TRUE(openAfterSave);
    EXPECT_NE(result, int(QDialog::Accepted));
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    EXPECT_TRUE(env.dialogs().messages[0].contains(QStringLiteral("нет номера лицевого счета")))
        << env.dialogs().messages[0].toStdString();
    // The refusal leaves the store as it was: her transfer is still 5000.00 and the document still
    // counts 3 records.
    EXPECT_EQ(bank::payment(env.dm(), 1, 3, bankfix::kDocDate, bankfix::description())->toString(2),
              QStringLiteral("5000.00"));
    EXPECT_EQ(bank::documentTotals(env.dm(), 1, bankfix::description()).count, 3);

    // 0.00 removes her transfer and closes the window.
    env.dialogs().messages.clear();
    bool closed = false;
    ASSERT_TRUE(onNextModal([&] { click("Btn_Summa"); },
                            [&](QDialog& d) {
                                d.findChild<QLineEdit*>(QStringLiteral("Summa"))->setText(QStringLiteral("0.00"));
                                d.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
                                // Closing counts only if the window is hidden and accepted, which
                                // tells it apart from the rejection `onNextModal` applies to a
                                // window left open.
                                closed = !d.isVisible() && d.result() == QDialog::Accepted;
                            }));
    EXPECT_TRUE(closed);
    EXPECT_TRUE(env.dialogs().messages.isEmpty());
    EXPECT_FALSE(bank::payment(env.dm(), 1, 3, bankfix::kDocDate, bankfix::description()));
}

// Switching to another tab is what stores the edited details. An empty bank number must land as
// SQL NULL, not 0 or an empty string.
TEST_F(BankPageTest, LeavingTheTabStoresTheDetailsAndAnEmptyBankNumberAsNull) {
    control<QLineEdit>("Bank_Naim")->setText(QStringLiteral("ОСБ \"Центральное\""));
    control<QLineEdit>("Bank_Nomer")->setText(QString());
    auto* tabs = qobject_cast<QTabWidget*>(page->parentWidget()->parentWidget());
    tabs->setCurrentIndex(0);
    const fb::Row r =
        env.dm().Temp.fetchAll(QStringLiteral("select sb_bank, sb_nomer from rabotodat where idn=1")).rows.at(0);
    EXPECT_EQ(r[0].toString(), QStringLiteral("ОСБ \"Центральное\""));
    EXPECT_TRUE(r[1].isNull());
}

TEST_F(BankPageTest, TheDocumentListAndRevokingConcernTheChosenDocument) {
    chooseDocument();
    auto* list = control<QTableWidget>("Grid_Bank_Exp");
    // Entering the list (the window is not active offscreen: the focus event is sent).
    QFocusEvent entering(QEvent::FocusIn, Qt::TabFocusReason);
    // The window is not active offscreen, so no real focus change would reach the list. The
    // FocusIn event is sent by hand to make the list load the documents.
    QApplication::sendEvent(list, &entering);
    ASSERT_EQ(list->rowCount(), 1);
    EXPECT_EQ(list->item(0, 1)->text(), bankfix::description());
    list->selectRow(0);
    // Declining the question revokes nothing, which the zero count of marked rows shows.
    env.dialogs().confirmAnswers = {false};
    click("Btn_Otzyv");
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select count(*) from sberbank where otvod is not null")).toInt(), 0);
    env.dialogs().messages.clear();
    env.dialogs().confirmAnswers = {true};
    click("Btn_Otzyv");
    // Revoking marks all 3 of the document's payments with "N", including Борисова's. The message
    // total is therefore 12345.67 + 8000.00 + 5000.00 = 25345.67, unlike the export's 15000.50.
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select count(*) from sberbank where otvod=\"N\"")).toInt(), 3);
    ASSERT_EQ(env.dialogs().messages.size(), 1);
    EXPECT_TRUE(env.dialogs().messages[0].contains(QStringLiteral("на общую сумму: 25345.67 руб.")));

    // "Скинуть нумерацию файлов в 0": asked, then the employer's counter is 0.
    env.dialogs().confirmAnswers = {false};
    click("Btn_Reset");
    // Declined, the counter keeps the fixture's 6. Confirmed, it becomes 0.
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=1")).toInt(), 6);
    env.dialogs().confirmAnswers = {true};
    click("Btn_Reset");
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select sb_nomer_file from rabotodat where idn=1")).toInt(), 0);
}

TEST_F(BankPageTest, TheAccountListOfTheTabIsTheBatchFormsFile) {
    env.dialogs().messages.clear();
    click("Btn_ExpLic");
    const QString file = QDir(bank::accountListFolder()).filePath(QStringLiteral("8640001_1.xml"));
    ASSERT_EQ(env.dialogs().messages,
              QStringList{QStringLiteral("Информация по лицевым счетам успешно выгружена:\r\n") +
                          QDir::toNativeSeparators(file)});
    const QString batchDir = env.home().file(QStringLiteral("batch"));
    const CliRun run = runCliWith({QStringLiteral("export-accounts"), QStringLiteral("--employer"), QStringLiteral("1"),
                                   QStringLiteral("--year"), QStringLiteral("2012"), QStringLiteral("--out"), batchDir,
                                   QStringLiteral("--main"), env.dm().Database.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    // Only Петрова and Алексеев have account numbers: Борисова has none, and Григорьев is not
    // added without the second employer.
    EXPECT_TRUE(run.out.contains(QStringLiteral("2 accounts")));
    const QByteArray fromTab = dbfread::bytesOf(file);
    // The size floor keeps the byte comparison from passing on two empty or truncated files.
    EXPECT_GT(fromTab.size(), 500);
    EXPECT_EQ(dbfread::bytesOf(QDir(batchDir).filePath(QStringLiteral("8640001_1.xml"))), fromTab);
}

TEST_F(BankPageTest, TheBonusTableRefusesARepeatedNumberAndStoresEachPostedRow) {
    // The bonus groups are reduced to a single stored row, id 1 at 20 percent, so the grid starts
    // with exactly one row.
    env.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("delete from spr_type_artikul"));
        u.exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) "
                              "values(1, \"Сдельная\", 20, \"01-JAN-2012\", \"31-DEC-2012\")"));
    });
    TF_TablePrem table(env.dm());
    ASSERT_EQ(table.grid()->rowCount(), 1);
    const auto fill = [&](int row, const QStringList& values) {
        for (int c = 0; c < values.size(); ++c)
            table.grid()->item(row, c)->setText(values[c]);
    };
    table.insertRow();
    // The grid columns are id, name, percent, begin and end. Id 1 is already taken by the stored
    // row, so posting must fail with the duplicate message and leave one row with that id.
    fill(1, {"1", "Премия б/л", "10", "01.01.2012", "31.12.2012"});
    env.dialogs().messages.clear();
    EXPECT_FALSE(table.postRow(1));
    EXPECT_EQ(env.dialogs().messages, QStringList{bank::kDuplicateId});
    EXPECT_EQ(env.dm().Temp.scalar(QStringLiteral("select count(*) from spr_type_artikul where id=1")).toInt(), 1);

    table.grid()->item(1, 0)->setText(QStringLiteral("2"));
    EXPECT_TRUE(table.postRow(1));
    // Renumbering a stored row to a free number moves it; to a taken one is refused.
    table.grid()->item(1, 2)->setText(QStringLiteral("15"));
    // The row is already stored as id 2, so posting again updates its percent to 15 rather than
    // adding a row.
    EXPECT_TRUE(table.postRow(1));
    table.grid()->item(0, 0)->setText(QStringLiteral("2"));
    // Renumbering the first row to the id the second row already holds is refused, so both rows
    // keep their ids.
    EXPECT_FALSE(table.postRow(0));
    const QList<bank::BonusGroup> rows = bank::bonusGroups(env.dm());
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(*rows[1].id, 2);
    EXPECT_EQ(rows[1].name, QStringLiteral("Премия б/л"));
    EXPECT_EQ(*rows[1].percent, 15);
    EXPECT_EQ(rows[1].end, QDate(2012, 12, 31));
    EXPECT_EQ(*rows[0].id, 1);
}

TEST_F(BankPageTest, TheAccountingWindowShowsTheBatchFormsTotals) {
    env.dm().runUnitOrThrow([](UnitOfWork& u) {
        // One card row for May 2012 at employer 1. `Sum1` is expected to be `pol_tek` plus
        // `avans`: 1000 + 250.5 = 1250.50.
        u.exec(QStringLiteral("insert into zp_karta(idn, god, mes, rabotodat, pol_tek, avans, bl_soc, prof, podoh, "
                              "pol_kassa, isp_dok) values(1, 2012, 5, 1, 1000, 250.5, 99.99, 10, 130, 40, 7)"));
    });
    TF_Exp1C window(env.dm(), 1);
    // Index 4 selects May, matching `--month 5` and the card row.
    window.findChild<QComboBox*>(QStringLiteral("Combo_Mes"))->setCurrentIndex(4);
    const CliRun run = runCliWith({QStringLiteral("export-accounting"), QStringLiteral("--employer"),
                                   QStringLiteral("1"), QStringLiteral("--year"), QStringLiteral("2012"),
                                   QStringLiteral("--month"), QStringLiteral("5"), QStringLiteral("--out"),
                                   env.home().file(QStringLiteral("x")), QStringLiteral("--main"),
                                   env.dm().Database.path()});
    const QStringList printed = run.out.split(u'\n');
    for (int i = 1; i <= 7; ++i) {
        const QString shown = window.findChild<QLineEdit*>(QStringLiteral("Sum%1").arg(i))->text();
        // Each of the command's first seven output lines must end with a space and the value the
        // window shows in `Sum1`…`Sum7`.
        EXPECT_TRUE(printed.at(i - 1).endsWith(u' ' + shown)) << i << " " << printed.at(i - 1).toStdString();
    }
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("Sum1"))->text(), QStringLiteral("1250.50"));
    // No template: said, and nothing written.
    window.prepareExport();
    EXPECT_EQ(env.dialogs().messages.last(), bank::kNoTemplate);
}

} // namespace

namespace {

TEST(BankPageRoles, TheCustomerFirmFindsTheBonusTableButtonDisabled) {
    // Each role gets its own freshly created, signed-in window. The button must be present with
    // its tooltip and enabled only for role 1.
    for (int role : {1, 5}) {
        SCOPED_TRACE(role);
        MainWindowEnv env(MainWindowEnv::Data::Created, role);
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        QWidget* piecework = env.window().page(QStringLiteral("Сдельщики"));
        ASSERT_NE(piecework, nullptr);
        auto* button = piecework->findChild<QPushButton*>(QStringLiteral("Btn_TablePrem"));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->toolTip(), QStringLiteral("Вызов таблицы Премирования"));
        EXPECT_EQ(button->isEnabled(), role == 1);
    }
}

} // namespace
