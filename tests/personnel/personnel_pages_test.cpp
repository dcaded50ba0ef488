// The personnel pages of the main window on a demo enterprise, as the personnel office's user:
// what the pages gain, the keys of the personnel list, the transfers window, and the personnel
// items of the employees' pop-up menu.
#include "personnel/personnel_pages.h"

#include "app/TF_Main.h"
#include "app/date_box.h"
#include "core/db_settings.h"
#include "core/registry.h"
#include "core/session.h"
#include "cli/cli.h"
#include "data/schema.h"
#include "data/year_view.h"
#include "personnel/personnel_store.h"
#include "reports/template_install.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The refusal the tests expect when a user other than the personnel office presses a key that
// changes data.
const QString kNoRights = QStringLiteral("У Вас нет прав на изменение данных!");

// Runs `work` on the modal window the next key opens, then makes sure it is closed.
void onModal(std::function<void(QDialog&)> work) {
    // The zero-delay timer fires from the modal dialog's own event loop, so the work runs while
    // the dialog opened by the next key is showing. If the work did not close it, the dialog is
    // rejected, so the key click can return.
    QTimer::singleShot(0, [work] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // With no modal dialog, this ASSERT leaves only the lambda. The failure is still recorded
        // for the test.
        ASSERT_NE(dialog, nullptr);
        work(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}

// Each test runs on a copy of the demo database in a temporary home, with the personnel role, year
// 2012 and employer 1. The personnel page is shown and the third row of its list is selected.
class PersonnelPagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Message boxes go to this test's scripted dialogs; TearDown installs the previous ones
        // again.
        previous = Dialogs::install(&dialogs);
        Registry registry;
        writeRegistryDefaults(registry);
        // The year 2012 is what the expectations assume: staj2012_1, gni2012_1, and 2013 as the
        // year F5 carries into.
        registry.write(reg::Common, QStringLiteral("CurrentYear"), QStringLiteral("2012"));
        registry.write(reg::Role, QStringLiteral("User"), QStringLiteral("Kadry"));
        // The demo database is copied to the path the registry defaults give, so every test starts
        // from the same data.
        copyDemoDatabase(registry.readString(reg::Common, QStringLiteral("PathBase")));
        // The session is shared by the whole program. Resetting it keeps one test's employer, mode
        // or search text out of the next.
        session() = Session();
        window = std::make_unique<TF_Main>();
        // Replaces the employer choice: employer 1 is taken and its year view is created without
        // asking anyone.
        window->chooseEmployer = [this] {
            session().CurrOrg = 1;
            session().CurrOrgCode = QStringLiteral("1");
            CreateYearView(*window->dm(), 1);
            return true;
        };
        // The administrator keeps every page, so the offences page and the employee lists with
        // their pop-up menu are there too.
        window->signIn = [] {
            session().UserRole = 1;
            return true;
        };
        // Replaced with a hook that does nothing, so the window cannot end the test process.
        window->quitProgram = [] {};
        attachPersonnelPages(*window); // the window attached them already: this must not add a second set
        // On failure the collected messages are printed with the assertion.
        ASSERT_TRUE(window->connectToServer()) << dialogs.messages.join(u'|').toStdString();
        pages = window->findChild<PersonnelPages*>();
        ASSERT_NE(pages, nullptr);
        personnelPage = window->page(QStringLiteral("Отдел кадров"));
        ASSERT_NE(personnelPage, nullptr);
        window->pages()->setCurrentWidget(personnelPage);
        grid = personnelPage->findChild<QTableView*>(QStringLiteral("DBGrid2"));
        ASSERT_NE(grid, nullptr);
        // Row 2 must exist, so the demo list needs more than three rows.
        ASSERT_GT(window->Kadry().rowCount(), 3);
        window->Kadry().setCurrentRow(2);
        // Messages from startup are dropped, so each test sees only its own.
        dialogs.messages.clear();
    }
    void TearDown() override {
        // The window is destroyed while the scripted dialogs are still installed.
        window.reset();
        Dialogs::install(previous);
    }

    TDM& dm() { return *window->dm(); }
    // IDN of the current row of the personnel list.
    int kadryIdn() { return int(window->Kadry().field(QStringLiteral("IDN")).toInt()); }
    // IDN of the current row of the employees list that the pop-up menu acts on.
    int personalIdn() { return int(window->Personal().field(QStringLiteral("IDN")).toInt()); }
    // Reads one number through Temp and closes the query afterwards. text() below does the same
    // for a string.
    qint64 number(const QString& sql, const fb::Params& params = {}) {
        const qint64 n = dm().Temp.scalar(sql, params).toInt();
        dm().Temp.close();
        return n;
    }
    QString text(const QString& sql, const fb::Params& params = {}) {
        const QString t = dm().Temp.scalar(sql, params).toString();
        dm().Temp.close();
        return t;
    }
    // Finds an item of the PopupPersonal menu by object name. A missing item is recorded as a
    // failure and gives null.
    QAction* popupItem(const QString& name) {
        auto* popup = window->findChild<QMenu*>(QStringLiteral("PopupPersonal"));
        for (QAction* a : popup->actions())
            if (a->objectName() == name)
                return a;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = nullptr;
    std::unique_ptr<TF_Main> window;
    PersonnelPages* pages = nullptr;
    QWidget* personnelPage = nullptr;
    QTableView* grid = nullptr;
};

// Checks the help line, the five Enter modes with their session numbers 1 to 5, the period reset
// when the page is shown again, and the detail labels built from the selected person's rows.
TEST_F(PersonnelPagesTest, WhatThePagesGain) {
    EXPECT_EQ(personnelPage->findChild<QLabel*>(QStringLiteral("Lab_Help"))->text(),
              QStringLiteral(
                  "Enter - по выбору переключателей, Insert - добавление нового работника,  F7 - определение "
                  "принадлежности к бригаде, F5 - перенос работника в следующий календарный год, F8 - "
                  "присвоить рабочий период с 01.01 по 31.12"));
    const struct {
        const char* name;
        const char* caption;
        int mode;
    } choices[] = {{"EnterPasp", "ФИО, ИНН..", 1},
                   {"EnterStaj", "Стаж", 2},
                   {"EnterMesto", "Местожит.", 3},
                   {"RadioButton1", "Паспорт", 4},
                   {"EnterTabel", "Табель", 5}};
    // EnterPasp, mode 1, is the choice checked at start.
    EXPECT_TRUE(personnelPage->findChild<QRadioButton*>(QStringLiteral("EnterPasp"))->isChecked());
    for (const auto& c : choices) {
        auto* button = personnelPage->findChild<QRadioButton*>(QString::fromLatin1(c.name));
        ASSERT_NE(button, nullptr) << c.name;
        EXPECT_EQ(button->text(), QString::fromUtf8(c.caption));
        // Clicking a button sets session().EnterMode to that button's number; RadioButton1 gives
        // 4.
        button->click();
        EXPECT_EQ(session().EnterMode, c.mode);
    }

    // The reporting period starts from the first half-year whenever the page is shown.
    auto* period = personnelPage->findChild<QComboBox*>(QStringLiteral("PeriodPFR"));
    // Index 3 is chosen so that the reset back to "1 полугодие" is visible.
    period->setCurrentIndex(3);
    // Leaving for the offences page and coming back shows the personnel page again, and that
    // resets the period. On the way, the offences grid's column widths are checked.
    window->pages()->setCurrentWidget(window->page(QStringLiteral("Нарушители труд. дисц.")));
    auto* offences = window->page(QStringLiteral("Нарушители труд. дисц."))
                         ->findChild<QTableWidget*>(QStringLiteral("Harush"));
    EXPECT_EQ(offences->columnWidth(1), 300);
    EXPECT_EQ(offences->columnWidth(2), 340);
    window->pages()->setCurrentWidget(personnelPage);
    EXPECT_EQ(period->currentText(), QStringLiteral("1 полугодие"));

    // The detail panel: place of birth, passport, address and brigade of the selected person.
    const int idn = kadryIdn();
    // The passport and address columns are written directly. RefreshKadry then rereads them into
    // the labels.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update pasp set p_seria=?, p_nomer=?, p_kem=? where idn=?"),
               {QStringLiteral("24 05"), QStringLiteral("123456"), QStringLiteral("ОВД г. Иваново"), idn});
        u.exec(QStringLiteral("update adresses set mesto_r1=?, ad_index=?, ad_gorod_id=?, ad_gorod=?, "
                              "ad_dom=? where idn=?"),
               {QStringLiteral("г. Шуя"), QStringLiteral("153000"), QStringLiteral("Г"),
                QStringLiteral("Иваново"), QStringLiteral("5"), idn});
    }));
    window->RefreshKadry();
    EXPECT_EQ(personnelPage->findChild<QLabel*>(QStringLiteral("Lab_MestoR"))->text(),
              QStringLiteral("г. Шуя"));
    // Passport label: "серия", the series, "№", the number, then the issuer.
    EXPECT_EQ(personnelPage->findChild<QLabel*>(QStringLiteral("Lab_Pasp"))->text(),
              QStringLiteral("серия 24 05 № 123456 ОВД г. Иваново"));
    // Address label: the postcode, then the kind and the town, then the house after "д.".
    EXPECT_EQ(personnelPage->findChild<QLabel*>(QStringLiteral("Lab_Adres"))->text(),
              QStringLiteral("153000, Г Иваново, д. 5"));
}

// The birthday button makes a document for the chosen month from the installed templates and saves
// it in the forms directory. The file name joins the year and the month, here 2012 and 5.
TEST_F(PersonnelPagesTest, BirthdayButtonSavesTheMonthsList) {
    // The shipped templates are installed into the session's forms directory first.
    installTemplates(shippedTemplatesDir(), session().FormsDir);
    auto* button = personnelPage->findChild<QToolButton*>(QStringLiteral("Btn_Birthdays"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->toolTip(), QStringLiteral("Получить список именинников"));
    window->chooseMonth(5);
    button->click();
    ASSERT_FALSE(dialogs.messages.isEmpty());
    const QString saved = session().FormsDir + QStringLiteral("Именинники_2012_5.ods");
    // The last message gives the saved path after \r\n.
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Документ сохранён в \r\n") + saved);
    EXPECT_TRUE(QFile::exists(saved));
}

// Insert opens an empty card. Once it is saved, the list has one more row, stands on the new
// person, and the search text is cleared.
TEST_F(PersonnelPagesTest, InsertAddsAPersonTheListThenStandsOn) {
    const int rows = window->Kadry().rowCount();
    // A search text set before the insertion must be empty afterwards.
    session().SearchText = QStringLiteral("сок");
    onModal([](QDialog& card) {
        EXPECT_TRUE(card.windowTitle().contains(QStringLiteral("новый идн.=")));
        card.findChild<QLineEdit*>(QStringLiteral("Fam"))->setText(QStringLiteral("Яковлева"));
        card.findChild<QLineEdit*>(QStringLiteral("Ima"))->setText(QStringLiteral("Анна"));
        card.findChild<QLineEdit*>(QStringLiteral("Otch"))->setText(QStringLiteral("Петровна"));
        // 29 February 1980 is a valid leap day.
        card.findChild<DateBox*>(QStringLiteral("Date_Roj"))->setDate(QDate(1980, 2, 29));
        card.findChild<QLineEdit*>(QStringLiteral("PFR"))->setText(QStringLiteral("112-233-445 95"));
        card.findChild<QPushButton*>(QStringLiteral("Btn_Save"))->click();
    });
    // The key click returns only after the card has closed, either through its save button or
    // through onModal.
    QTest::keyClick(grid, Qt::Key_Insert);
    EXPECT_EQ(window->Kadry().rowCount(), rows + 1) << dialogs.messages.join(u'|').toStdString();
    EXPECT_EQ(window->Kadry().field(QStringLiteral("FAM")).toString(), QStringLiteral("Яковлева"));
    EXPECT_TRUE(session().SearchText.isEmpty());
}

// Return and F3 both open the personal card of the selected person; its title ends with that
// person's idn.
TEST_F(PersonnelPagesTest, EnterAndF3OpenTheCardOfTheSelectedPerson) {
    const int idn = kadryIdn();
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_F3}) {
        QString title;
        onModal([&title](QDialog& card) { title = card.windowTitle(); });
        QTest::keyClick(grid, key);
        EXPECT_EQ(title, QStringLiteral(" Персональные данные на работника.   идн.=%1").arg(idn));
    }
}

// Each case gives an Enter mode, a key with modifiers, the single message expected, and whether
// the passport window opens. With Alt held, the same key opens nothing.
TEST_F(PersonnelPagesTest, EnterByTheChosenMode) {
    const struct {
        const char* mode;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char* message; // nullptr: nothing at all
        bool passport;       // the passport window opens
    } cases[] = {
        {"RadioButton1", Qt::Key_Return, Qt::NoModifier, nullptr, true},
        {"RadioButton1", Qt::Key_Return, Qt::AltModifier, nullptr, false},
        {"EnterTabel", Qt::Key_Return, Qt::NoModifier,
         "Сначала определитесь с месяцем данных!", false}, // the timesheet's own
        {"EnterPasp", Qt::Key_F4, Qt::NoModifier, nullptr, true},
        {"EnterPasp", Qt::Key_F4, Qt::AltModifier, nullptr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        dialogs.messages.clear();
        personnelPage->findChild<QRadioButton*>(QString::fromLatin1(c.mode))->click();
        QString opened;
        // onModal is armed only when a window should open. Otherwise its timer would find no modal
        // dialog and fail.
        if (c.passport)
            onModal([&opened](QDialog& passport) { opened = passport.objectName(); });
        QTest::keyClick(grid, c.key, c.modifiers);
        EXPECT_EQ(dialogs.messages, c.message ? QStringList{QString::fromUtf8(c.message)} : QStringList{});
        // The passport window is recognised by its object name, F_Pasp.
        EXPECT_EQ(opened, c.passport ? QStringLiteral("F_Pasp") : QString());
    }

    // With a working month the timesheet opens for the selected person.
    window->chooseMonth(3);
    // After chooseMonth(3) there is a working month. Return in timesheet mode then opens the
    // timesheet and makes the selected person the current employee.
    personnelPage->findChild<QRadioButton*>(QStringLiteral("EnterTabel"))->click();
    QString title;
    onModal([&title](QDialog& timesheet) { title = timesheet.windowTitle(); });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(title, QStringLiteral("Табель учета использования рабочего времени"));
    EXPECT_EQ(session().CurrEmployee, kadryIdn());

    // The address classifier opens on the configured classifier database.
    QDir().mkpath(QFileInfo(configuredKladrPath()).absolutePath());
    // The classifier database is created at the configured path, after its folder, before the
    // address mode tries to open it.
    schema::createKladrDatabase(configuredKladrPath(), testCredentials());
    personnelPage->findChild<QRadioButton*>(QStringLiteral("EnterMesto"))->click();
    title.clear();
    onModal([&title](QDialog& classifier) { title = classifier.windowTitle(); });
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_EQ(title, QStringLiteral("Классификатор адресов"));
}

// As user Buh, each key that changes data is refused with exactly one message. F6, F7 and F9 do
// nothing: no message, no question, and the brigade chooser is never called.
TEST_F(PersonnelPagesTest, OtherUsersAreRefusedOrIgnored) {
    session().UserName = QStringLiteral("Buh");
    int chosen = 0;
    // The counter shows whether F7 got as far as the chooser.
    pages->chooseBrigade = [&chosen]() -> std::optional<int> {
        ++chosen;
        return 1;
    };
    for (const Qt::Key key :
         {Qt::Key_Insert, Qt::Key_F3, Qt::Key_Return, Qt::Key_F4, Qt::Key_F5, Qt::Key_F8}) {
        dialogs.messages.clear();
        QTest::keyClick(grid, key);
        EXPECT_EQ(dialogs.messages, QStringList{kNoRights}) << key;
    }
    dialogs.messages.clear();
    for (const Qt::Key key : {Qt::Key_F6, Qt::Key_F7, Qt::Key_F9})
        QTest::keyClick(grid, key);
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(dialogs.questions.isEmpty());
    EXPECT_EQ(chosen, 0);
}

// F5 asks, then carries the person into 2013. A second F5 sets the months again and still keeps
// one pers_ext row for the year. Declining for another person writes nothing.
TEST_F(PersonnelPagesTest, F5CarriesIntoTheNextYear) {
    const int idn = kadryIdn();
    // One yes answer for each F5.
    dialogs.confirmAnswers = {true, true};
    QTest::keyClick(grid, Qt::Key_F5);
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        // The 2013 months are zeroed between the two presses, so the second press setting them
        // back to all ones can be seen.
        u.exec(QStringLiteral("update tabel_rab set rab1=\"000000000000\" where idn=? and god=\"2013\""),
               {idn});
    }));
    QTest::keyClick(grid, Qt::Key_F5); // again: the months are set again, the year's row stays one
    EXPECT_EQ(dialogs.questions, (QStringList{QStringLiteral("Перенести работника в 2013 год?"),
                                              QStringLiteral("Перенести работника в 2013 год?")}));
    EXPECT_EQ(number(QStringLiteral("select count(*) from pers_ext where idn=? and god=2013"), {idn}), 1);
    EXPECT_EQ(text(QStringLiteral("select rab1 from tabel_rab where idn=? and god=\"2013\""), {idn}),
              QStringLiteral("111111111111"));
    // In the new year ijdiv is twelve zeros.
    EXPECT_EQ(text(QStringLiteral("select ijdiv from pers_ext where idn=? and god=2013"), {idn}),
              QStringLiteral("000000000000"));
    // The 2013 view for employer 1 is created here so the check can count whom it includes: only
    // the person carried.
    ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) { u.exec(createYearViewSql(2013, 1)); }));
    EXPECT_EQ(number(QStringLiteral("select count(*) from personal_2013_1 where idn=?"), {idn}), 1);
    EXPECT_EQ(number(QStringLiteral("select count(*) from personal_2013_1")), 1);

    // Declined for the next person down, so 2013 still has only the first person's row.
    dialogs.confirmAnswers = {false};
    QTest::keyClick(grid, Qt::Key_Down);
    QTest::keyClick(grid, Qt::Key_F5);
    EXPECT_EQ(number(QStringLiteral("select count(*) from pers_ext where god=2013")), 1)
        << "declined: nothing";
}

// F8 asks to declare 1 January to 31 December of the current year and writes one period to
// staj2012_1. A second F8 finds that row already there, refuses with a rollback message, and adds
// nothing.
TEST_F(PersonnelPagesTest, F8DeclaresTheStandardPeriodOnce) {
    const int idn = kadryIdn();
    dialogs.confirmAnswers = {true, true};
    QTest::keyClick(grid, Qt::Key_F8);
    EXPECT_EQ(dialogs.questions.value(0),
              QStringLiteral("Обьявить период: \"01.01.2012\" - \"31.12.2012\"?"));
    // The period row written for the selected person.
    const fb::Table t =
        dm().Temp.fetchAll(QStringLiteral("select date_begin, date_end from staj2012_1 where idn=?"), {idn});
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].toDate(), QDate(2012, 1, 1));
    EXPECT_EQ(t.rows[0][1].toDate(), QDate(2012, 12, 31));
    QTest::keyClick(grid, Qt::Key_F8);
    EXPECT_EQ(dialogs.messages,
              QStringList{QStringLiteral("  Операция возможна только при отсутствии записей\r\n"
                                         "о стаже в данном отчетном периоде.\r\n Откат.")});
    EXPECT_EQ(number(QStringLiteral("select count(*) from staj2012_1")), 1);
}

// F7 stores the brigade returned by chooseBrigade in brigada1, keeps the same person selected, and
// shows the brigade's name trimmed. A chooser that returns nothing leaves brigada1 as it was.
TEST_F(PersonnelPagesTest, F7PutsThePersonInABrigade) {
    const int idn = kadryIdn();
    const fb::Table brigades =
        dm().Temp.fetchAll(QStringLiteral("select idn, naim from spr_brig where rabotodat=1"));
    ASSERT_FALSE(brigades.rows.empty());
    // The last brigade of employer 1 is the one chosen.
    const int brigade = int(brigades.rows.back()[0].toInt());
    pages->chooseBrigade = [brigade]() -> std::optional<int> { return brigade; };
    QTest::keyClick(grid, Qt::Key_F7);
    EXPECT_EQ(number(QStringLiteral("select brigada1 from personal where idn=?"), {idn}), brigade);
    EXPECT_EQ(kadryIdn(), idn);
    EXPECT_EQ(personnelPage->findChild<QLabel*>(QStringLiteral("Lab_Brigada"))->text(),
              brigades.rows.back()[1].toString().trimmed());

    pages->chooseBrigade = []() -> std::optional<int> { return std::nullopt; };
    QTest::keyClick(grid, Qt::Key_F7);
    EXPECT_EQ(number(QStringLiteral("select brigada1 from personal where idn=?"), {idn}), brigade)
        << "no choice, no change";
}

// After a confirm, F9 copies the address line into adrmzh of this year's tax table, without its
// trailing blanks. F6 only asks about printing and shows no message.
TEST_F(PersonnelPagesTest, F9CopiesTheAddressLineAndF6OnlyAsks) {
    const int idn = kadryIdn();
    // Provides gni2012_1, which the row inserted below needs.
    prepareTaxRecords(dm(), 2012, 1);
    const QString line = QStringLiteral(",153000,ИВАНОВСКАЯ ОБЛ,,ИВАНОВО Г,,\"ЛЕНИНА\" УЛ,5,,12");
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into gni2012_1(idn, nref) values(?, 1)"), {idn});
        // Two trailing blanks are stored with the line; both the question and the copy show it
        // without them.
        u.exec(QStringLiteral("update adresses set ad_pfr=? where idn=?"),
               {line + QStringLiteral("  "), idn});
    }));
    window->RefreshKadry();
    dialogs.confirmAnswers = {true};
    QTest::keyClick(grid, Qt::Key_F9);
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Перенести строку местожительства: \"") + line +
                                             QStringLiteral("\"?")});
    EXPECT_EQ(text(QStringLiteral("select adrmzh from gni2012_1 where idn=?"), {idn}), line);

    dialogs.questions.clear();
    dialogs.confirmAnswers = {true};
    QTest::keyClick(grid, Qt::Key_F6);
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Напечатать Заявление на присвоение ИНН?")});
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

// Item N14 asks for the start of an INN and moves to an employee whose INN starts with it. It
// stays where it is when nothing matches, and empty input goes to row 0.
TEST_F(PersonnelPagesTest, SearchByInn) {
    BrowseQuery& personal = window->Personal();
    const int last = personal.rowCount() - 1;
    // The INN from the last row; its first nine characters are searched, so it must have at least
    // ten.
    const QString inn = personal.model()->value(last, QStringLiteral("INN")).toString();
    ASSERT_GE(inn.size(), 10);
    // The search starts from row 1, so a match has to move the selection.
    personal.setCurrentRow(1);
    dialogs.inputAnswers = {inn.left(9)};
    popupItem(QStringLiteral("N14"))->trigger();
    EXPECT_TRUE(personal.field(QStringLiteral("INN")).toString().startsWith(inn.left(9)));
    const int found = personal.currentRow();
    dialogs.inputAnswers = {QStringLiteral("000000")};
    popupItem(QStringLiteral("N14"))->trigger();
    EXPECT_EQ(personal.currentRow(), found) << "no match: the list stays";
    dialogs.inputAnswers = {QString()};
    popupItem(QStringLiteral("N14"))->trigger();
    EXPECT_EQ(personal.currentRow(), 0) << "nothing typed: the first employee";
}

// N62 removes the employee from the current year after a confirm. This employer's months (rab1)
// become zeros, rab2 keeps its value, and the person leaves the list.
TEST_F(PersonnelPagesTest, RemovingFromTheYearClearsOnlyThisEmployer) {
    const int idn = personalIdn();
    const int rows = window->Personal().rowCount();
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update tabel_rab set rab2=\"000111000000\" where idn=? and god=\"2012\""),
               {idn});
    }));
    // Declined first: the list keeps every row.
    dialogs.confirmAnswers = {false};
    popupItem(QStringLiteral("N62"))->trigger();
    EXPECT_EQ(window->Personal().rowCount(), rows) << "cancelled";
    dialogs.confirmAnswers = {true};
    popupItem(QStringLiteral("N62"))->trigger();
    EXPECT_EQ(dialogs.questions.last(),
              QStringLiteral("Вы уверены, что хотите убрать работника из текущего года?"));
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Сделано!")});
    EXPECT_EQ(text(QStringLiteral("select rab1 from tabel_rab where idn=? and god=\"2012\""), {idn}),
              QStringLiteral("000000000000"));
    EXPECT_EQ(text(QStringLiteral("select rab2 from tabel_rab where idn=? and god=\"2012\""), {idn}),
              QStringLiteral("000111000000"));
    EXPECT_EQ(window->Personal().rowCount(), rows - 1);
    EXPECT_EQ(window->Personal().model()->findRow(QStringLiteral("IDN"), idn), -1);
}

// N81 locks an employee against editing and N82 unlocks, each behind a password asked first. A
// wrong password records only the prompt with the name and ends there. Locking twice leaves one
// uvoleny row, and unlocking twice leaves none.
TEST_F(PersonnelPagesTest, LockingAfterDismissal) {
    const int idn = personalIdn();
    const QString name = window->Personal().field(QStringLiteral("FAM")).toString() + u' ' +
                         window->Personal().field(QStringLiteral("IMA")).toString() + u' ' +
                         window->Personal().field(QStringLiteral("OTCH")).toString();
    // The lock row for this person: rab=1 and god=2012.
    const QString locked = QStringLiteral("select count(*) from uvoleny where idn=? and rab=1 and god=2012");

    dialogs.inputAnswers = {QStringLiteral("berch")};
    popupItem(QStringLiteral("N81"))->trigger();
    EXPECT_TRUE(dialogs.messages.isEmpty()) << "a wrong password ends without a word";
    EXPECT_EQ(dialogs.questions, QStringList{QStringLiteral("Блокируется: ") + name});

    // Both rounds give the accepted password and confirm, so each round adds one "Сделано!".
    for (int i = 0; i < 2; ++i) {
        dialogs.inputAnswers = {QStringLiteral("birch")};
        dialogs.confirmAnswers = {true};
        popupItem(QStringLiteral("N81"))->trigger();
    }
    EXPECT_EQ(dialogs.questions.last(),
              QStringLiteral("Вы уверены, что хотите Закрыть для редактирования работника \r\n") + name +
                  u'?');
    EXPECT_EQ(number(locked, {idn}), 1) << "locked twice: one row";
    EXPECT_EQ(dialogs.messages, (QStringList{QStringLiteral("Сделано!"), QStringLiteral("Сделано!")}));

    for (int i = 0; i < 2; ++i) { // the second time there is nothing to unlock
        dialogs.inputAnswers = {QStringLiteral("birch")};
        dialogs.confirmAnswers = {true};
        popupItem(QStringLiteral("N82"))->trigger();
    }
    EXPECT_TRUE(dialogs.questions.contains(QStringLiteral("Разблокируется: ") + name));
    EXPECT_EQ(number(locked, {idn}), 0);
    // Two messages from locking and two from unlocking, so the second unlock also reports
    // "Сделано!".
    EXPECT_EQ(dialogs.messages.size(), 4);
    EXPECT_EQ(dialogs.messages.last(), QStringLiteral("Сделано!"));
}

// On the transfers page, Return opens a window with the employers in a combo and one check box per
// month. Changing the combo shows that employer's months, and Ok saves only them. Insert opens a
// window as well.
TEST_F(PersonnelPagesTest, TransfersShowAndSaveOneEmployerAtATime) {
    QWidget* page = window->page(QStringLiteral("\"переводы\""));
    window->pages()->setCurrentWidget(page);
    auto* list = page->findChild<QTableView*>(QStringLiteral("DBGrid9"));
    const int idn = personalIdn();
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        // Months 1 and 2 are set in rab2, so the second employer has something to show.
        u.exec(QStringLiteral("update tabel_rab set rab2=\"110000000000\" where idn=? and god=\"2012\""),
               {idn});
    }));
    onModal([&](QDialog& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("  Переводы:"));
        EXPECT_EQ(w.findChild<QLabel*>(QStringLiteral("FIO"))->text(),
                  window->Personal().field(QStringLiteral("FAM")).toString() + u' ' +
                      window->Personal().field(QStringLiteral("IMA")).toString() + u' ' +
                      window->Personal().field(QStringLiteral("OTCH")).toString());
        auto* org = w.findChild<QComboBox*>(QStringLiteral("Org"));
        EXPECT_EQ(org->count(), 3);
        // M12 checked: the window starts on employer 1, all of whose months are set.
        EXPECT_TRUE(w.findChild<QCheckBox*>(QStringLiteral("M12"))->isChecked()) << "employer 1 first";
        // Index 1 of the combo reads and writes rab2.
        org->setCurrentIndex(1);
        QString months;
        for (int m = 1; m <= 12; ++m)
            months += w.findChild<QCheckBox*>(QStringLiteral("M%1").arg(m))->isChecked() ? u'1' : u'0';
        EXPECT_EQ(months, QStringLiteral("110000000000"));
        // Month 1 off and month 5 on turn 110000000000 into 010010000000.
        w.findChild<QCheckBox*>(QStringLiteral("M1"))->setChecked(false);
        w.findChild<QCheckBox*>(QStringLiteral("M5"))->setChecked(true);
        w.findChild<QPushButton*>(QStringLiteral("Btn_Ok"))->click();
        // Ok closes the window itself.
        EXPECT_FALSE(w.isVisible());
    });
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(text(QStringLiteral("select rab2 from tabel_rab where idn=? and god=\"2012\""), {idn}),
              QStringLiteral("010010000000"));
    // rab1 keeps months 2 and 5 even though rab2 now has them: one month may belong to two
    // employers.
    EXPECT_EQ(text(QStringLiteral("select rab1 from tabel_rab where idn=? and god=\"2012\""), {idn}),
              QStringLiteral("111111111111"))
        << "the same month for two employers";

    bool opened = false;
    onModal([&opened](QDialog&) { opened = true; });
    QTest::keyClick(list, Qt::Key_Insert);
    EXPECT_TRUE(opened);
}

} // namespace
