// The period editor TF_Staj with real widgets on a created database, the personnel page's Enter in
// the mode "Стаж", and the two pages of the periods before 2002 on a demo enterprise.
#include "app/TF_Main.h"
#include "app/date_box.h"
#include "core/session.h"
#include "personnel/staj/TF_Staj.h"
#include "personnel/staj/work_period.h"
#include "staj_fixture.h"
#include "support/main_window_env.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using stajfix::count;

class StajWindow : public ::testing::Test {
protected:
    // The session is global, so it is reset here and in TearDown to keep these values out of other
    // tests. The trailing spaces in the short name and surname are there for the title check. The
    // window must be active before the focus-driven handlers are exercised.
    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        session().UserName = QStringLiteral("Kadry");
        session().Org.shortName = QStringLiteral("Текстиль ");
        stajfix::addPerson(db.dm(), {10, "Иванова ", "Мария", "Петровна", "24 01", "1", "N"});
        window = std::make_unique<TF_Staj>(db.dm(), 10, QStringLiteral("1 полугодие"));
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override {
        // The window is destroyed first, while the session still holds the test's values.
        window.reset();
        session() = Session();
    }
    template <class W> W* child(const char* name) {
        auto* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    void click(const char* name) { child<QPushButton>(name)->click(); }
    // Gives the field the focus and takes it away again, as leaving it does.
    void leave(QWidget* field) {
        field->setFocus();
        QApplication::processEvents();
        // E_Terr is the field that takes the focus away.
        child<QLineEdit>("E_Terr")->setFocus();
        QApplication::processEvents();
    }
    QString date(const char* name) { return child<DateBox>(name)->text(); }
    // Counts only this fixture's scope: person 10, year 2012, employer 1.
    qint64 periods() { return count(db.dm(), QStringLiteral("select count(*) from STAJ where IDN=10 and GOD=2012 and RAB=1")); }

    TestDb db;
    std::unique_ptr<TF_Staj> window;
};

TEST_F(StajWindow, AddingTwoPeriodsWithTheirDefaultsAndRefusals) {
    // Both the short name and the surname appear trimmed, and the short name is quoted.
    EXPECT_EQ(window->windowTitle(), u"\"Текстиль\" : 2012 год: стаж - Иванова Мария Петровна");
    auto* panel = child<QWidget>("Panel_Edit");
    EXPECT_FALSE(panel->isVisible());
    EXPECT_FALSE(child<QPushButton>("Btn_Lgot")->isEnabled());

    // The first period: the reporting half-year; working days give the preferential service.
    click("Btn_Ins");
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(child<QPushButton>("Btn_Save_Staj")->text(), u" Добавить запись о стаже");
    EXPECT_EQ(date("DateEdit1"), u"01.01.2012");
    EXPECT_EQ(date("DateEdit2"), u"30.06.2012");
    child<QComboBox>("Combo_OSOB")->setCurrentText(QStringLiteral("ЗП12Б"));
    child<QLineEdit>("E_KOL_DAYS")->setText(QStringLiteral("320"));
    // Leaving the days field fills the months and days the same way preferentialService does: 320
    // days give 3 months and 2 days.
    leave(child<QLineEdit>("E_KOL_DAYS"));
    EXPECT_EQ(child<QLineEdit>("E_ITS_MES")->text(), u"3");
    EXPECT_EQ(child<QLineEdit>("E_ITS_DAYS")->text(), u"2");
    click("Btn_Save_Staj");
    // No department with special conditions: told, and saved all the same.
    EXPECT_EQ(db.dialogs().messages, QStringList{staj::kNoDepartment});
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(periods(), 1);
    // Both stored numbers are read as one: 3 × 100 + 2 = 302.
    EXPECT_EQ(count(db.dm(), QStringLiteral("select ITS_DOP1 * 100 + ITS_DOP2 from STAJ where IDN=10")), 302);

    // The next one starts the day after; here it would end before it starts, and is refused.
    db.dialogs().messages.clear();
    click("Btn_Ins");
    EXPECT_EQ(date("DateEdit1"), u"01.07.2012");
    // The end stays at the reporting half-year's end, 30.06, while the start moves to the day
    // after the last period. The start is then after the end.
    EXPECT_EQ(date("DateEdit2"), u"30.06.2012");
    EXPECT_FALSE(child<QPushButton>("Btn_Save_Staj")->isEnabled()); // until a field changes
    // Typing into a field is what enables the save button.
    QTest::keyClicks(child<QLineEdit>("E_Terr"), QStringLiteral("PKC"));
    click("Btn_Save_Staj");
    EXPECT_EQ(db.dialogs().messages, QStringList{staj::kStartAfterEnd});
    EXPECT_EQ(periods(), 1);
    // After the refusal the panel stays open, so the dates can be corrected.
    EXPECT_TRUE(panel->isVisible());

    // "*" in a field asks, and saves.
    child<DateBox>("DateEdit2")->setDate(QDate(2012, 12, 31));
    db.dialogs().confirmAnswers = {true};
    // The asterisk key raises the question, the first answer in confirmAnswers is taken, and the
    // save happens without the button. The window's own list is reloaded as well.
    QTest::keyClick(child<QLineEdit>("E_Terr"), Qt::Key_Asterisk, Qt::NoModifier);
    ASSERT_EQ(db.dialogs().asked.size(), 1u);
    EXPECT_EQ(db.dialogs().asked[0].caption, u"Внимание!");
    EXPECT_EQ(db.dialogs().asked[0].text, u"Сохранить?");
    EXPECT_EQ(periods(), 2);
    EXPECT_EQ(window->periods().rows.size(), 2u);
}

// Rows inserted here bypass the store, so the later period has number 1 and the earlier number 2.
TEST_F(StajWindow, ChangingAndDeletingTheChosenPeriod) {
    db.dm().runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END) values "
                              "(10, 2012, 1, 1, '01-JUL-2012', '31-DEC-2012')"));
        u.exec(QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END) values "
                              "(10, 2012, 1, 2, '01-JAN-2012', '30-JUN-2012')"));
    });
    // A fresh window replaces the one from SetUp so it loads these rows.
    window = std::make_unique<TF_Staj>(db.dm(), 10, QStringLiteral("1 полугодие"));
    window->show();
    auto* grid = child<QTableView>("DBGrid1");
    grid->selectRow(0); // the earlier period, number 2
    click("Btn_Change");
    EXPECT_EQ(child<QPushButton>("Btn_Save_Staj")->text(), u" Сохранить и выйти");
    EXPECT_EQ(date("DateEdit1"), u"01.01.2012");
    // The surrounding spaces are trimmed before saving.
    child<QComboBox>("Prof")->setCurrentText(QStringLiteral("  Ткач "));
    click("Btn_Save_Staj");
    // Here count returns a plain value: NOM_STAJ of the changed row, 2.
    EXPECT_EQ(count(db.dm(), QStringLiteral("select NOM_STAJ from STAJ where PROF=?"), {QStringLiteral("Ткач")}), 2);
    EXPECT_EQ(count(db.dm(), QStringLiteral("select count(*) from STAJ where PROF is not null")), 1);

    grid->selectRow(1);
    // Answers are taken in order: the first delete is declined and the second accepted.
    db.dialogs().confirmAnswers = {false, true};
    click("Btn_Delete");
    EXPECT_EQ(periods(), 2);
    click("Btn_Delete");
    ASSERT_EQ(db.dialogs().asked.size(), 2u);
    EXPECT_EQ(db.dialogs().asked[1].caption, u"Удалить запись о периоде 01.07.2012 31.12.2012?");
    EXPECT_EQ(db.dialogs().asked[1].text, u"Внимание, откат будет невозможен!");
    EXPECT_EQ(periods(), 1);
    // The remaining row keeps number 2; deleting from STAJ does not renumber.
    EXPECT_EQ(count(db.dm(), QStringLiteral("select NOM_STAJ from STAJ")), 2);

    session().UserName = QStringLiteral("Buh");
    db.dialogs().messages.clear();
    // Each of the three buttons only shows the rights message under this user.
    for (const char* button : {"Btn_Ins", "Btn_Change", "Btn_Delete"})
        click(button);
    EXPECT_EQ(db.dialogs().messages, QStringList(3, QStringLiteral("У Вас нет прав на изменение данных!")));
    EXPECT_FALSE(child<QWidget>("Panel_Edit")->isVisible());
}

class StajPages : public ::testing::Test {
protected:
    // The demo enterprise must list at least three people; the second row's person is the one
    // under test.
    void SetUp() override {
        ASSERT_TRUE(env.connect()) << env.dialogs().messages.join(u'|').toStdString();
        session().UserName = QStringLiteral("Kadry");
        ASSERT_GT(env.window().Kadry().rowCount(), 2);
        env.window().Kadry().setCurrentRow(1);
        idn = int(env.window().Kadry().field(QStringLiteral("IDN")).toInt());
    }
    QWidget* page(const QString& name) { return env.window().page(name); }
    void show(QWidget* p) { env.window().pages()->setCurrentWidget(p); }

    MainWindowEnv env{MainWindowEnv::Data::Demo, 1};
    int idn = 0;
};

TEST_F(StajPages, EnterInTheModeStajOpensThePeriodsOfTheSelectedPerson) {
    QWidget* personnel = page(QStringLiteral("Отдел кадров"));
    show(personnel);
    personnel->findChild<QRadioButton*>(QStringLiteral("EnterStaj"))->click();
    QString title;
    // The Enter key opens a modal dialog that blocks, so this zero-delay timer runs inside its
    // event loop. It reads the title and rejects the dialog. The ASSERT leaves only the lambda.
    QTimer::singleShot(0, [&title] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        title = dialog->windowTitle();
        dialog->reject();
    });
    QTest::keyClick(personnel->findChild<QTableView*>(QStringLiteral("DBGrid2")), Qt::Key_Return);
    const QString name = env.window().Kadry().field(QStringLiteral("FAM")).toString().trimmed();
    // The surname is compared trimmed, as the title shows it.
    EXPECT_TRUE(title.contains(QStringLiteral(" : 2012 год: стаж - ") + name)) << title.toStdString();
}

TEST_F(StajPages, ThePeriodsBefore2002OfThePersonnelListsPerson) {
    stajfix::addNames(env.dm());
    // The old period and the completeness mark are written directly; the conversion period at
    // organisation 3 follows through the fixture.
    env.dm().runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into OLD_STAJ (ID, IDN, B_DATE, E_DATE, ORG, PROF, DOC_NOM) values "
                              "(1, ?, '01-SEP-1985', '31-DEC-1992', 3, 8, 17)"),
               {idn});
        u.exec(QStringLiteral("update PERSONAL set KORR_STAJ='*' where IDN=?"), {idn});
    });
    stajfix::addConversionPeriod(env.dm(), idn, 1, 3, 8, QDate(1985, 9, 1), QDate(1992, 12, 31));

    QWidget* old = page(QStringLiteral("ПФР - стаж до 2002 г."));
    show(old);
    auto* oldGrid = old->findChild<QTableView*>(QStringLiteral("DBGrid7"));
    ASSERT_EQ(oldGrid->model()->rowCount(), 1);
    EXPECT_EQ(oldGrid->model()->headerData(0, Qt::Horizontal).toString(), u"№ п/п");
    // Column 3 shows the organisation name found from ORG 3, not the id.
    EXPECT_EQ(oldGrid->model()->index(0, 3).data().toString(), u"Прядильная фабрика");

    QWidget* conversion = page(QStringLiteral("\"Конвертация\"-стаж"));
    show(conversion);
    auto* grid = conversion->findChild<QTableView*>(QStringLiteral("DBGrid8"));
    ASSERT_EQ(grid->model()->rowCount(), 1);
    auto* menu = env.window().findChild<QMenu*>(QStringLiteral("PopupKorrStaj"));
    // The rows go from one to three: the action adds two preset periods, and all three carry the
    // factory period's profession 8.
    menu->findChild<QAction*>(QStringLiteral("InsStaj3"))->trigger();
    EXPECT_EQ(grid->model()->rowCount(), 3);
    EXPECT_EQ(count(env.dm(), QStringLiteral("select count(*) from KORR_STAJ where IDN=? and PROF=8"), {idn}), 3);

    menu->findChild<QAction*>(QStringLiteral("N10"))->trigger();
    // The reported number is checked against a direct count of marked people.
    const qint64 done = count(env.dm(), QStringLiteral("select count(*) from PERSONAL where KORR_STAJ='*'"));
    EXPECT_EQ(env.dialogs().messages.last(), QStringLiteral("Заполнено - %1 чел.").arg(done));

    // Delete asks; all three gone takes the mark away.
    env.dialogs().confirmAnswers = {true, true, true};
    grid->setFocus();
    // Each Delete asks once and is answered yes. Removing all three clears the person's mark.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(grid, Qt::Key_Delete);
    EXPECT_EQ(env.dialogs().questions, QStringList(3, QStringLiteral("Удалить строку стажа?")));
    EXPECT_EQ(grid->model()->rowCount(), 0);
    EXPECT_EQ(count(env.dm(), QStringLiteral("select count(*) from PERSONAL where IDN=? and KORR_STAJ='*'"), {idn}), 0);

    // Without a factory period there is nothing to take the profession from.
    env.dialogs().messages.clear();
    // With no conversion periods left, the action is refused with this message and writes nothing.
    menu->findChild<QAction*>(QStringLiteral("InsStaj1"))->trigger();
    EXPECT_EQ(env.dialogs().messages,
              QStringList{QStringLiteral("Не найдено записей о стаже в фабрике \"Дальвер\". Откат.")});
    EXPECT_EQ(count(env.dm(), QStringLiteral("select count(*) from KORR_STAJ where IDN=?"), {idn}), 0);
}

} // namespace
