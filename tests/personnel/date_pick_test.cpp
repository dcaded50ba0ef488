// A date picked from a date box's calendar is an edit like a typed one, in every window with date
// boxes: windows that enable saving on a change enable it, and their save stores the picked day
// (read back from the database). The windows are real, on the offscreen platform, over a created
// database; the day is picked through the calendar the box's button opens, never typed.
#include "app/date_box.h"
#include "core/session.h"
#include "personnel/TF_Pers.h"
#include "personnel/employee_store.h"
#include "personnel/passport/TF_Pasp.h"
#include "personnel/staj/TF_Staj.h"
#include "personnel/staj/work_period.h"
#include "piecework/TF_Art.h"
#include "piecework/article_store.h"
#include "staj_fixture.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QPushButton>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

// Dates in failures as the windows show them.
inline void PrintTo(const QDate& date, std::ostream* os) {
    *os << (date.isValid() ? date.toString(QStringLiteral("dd.MM.yyyy")).toStdString()
                           : std::string("no date"));
}

namespace {

const QDate kPicked(2012, 5, 17);

// Opens the box's calendar with its button and clicks `day` in it, as the clerk does.
void pickFromCalendar(DateBox& box, const QDate& day) {
    QAction* button = box.findChild<QAction*>(QStringLiteral("PickDate"));
    ASSERT_NE(button, nullptr);
    button->trigger();
    auto* calendar = qobject_cast<QCalendarWidget*>(box.calendarPopup());
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(day);
}

QDate storedDate(TDM& dm, const QString& sql) {
    const fb::Value v = dm.Temp.scalar(sql);
    dm.Temp.close();
    return v.isNull() ? QDate() : v.toDate();
}

class PickedDates : public ::testing::Test {
protected:
    void SetUp() override {
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        session().CurrMonth = 3;
        session().UserName = QStringLiteral("Kadry");
        session().Org.shortName = QStringLiteral("Текстиль");
    }
    void TearDown() override { session() = Session(); }
};

// A window opened on stored data and made ready for the pick, the box picked into, the button that
// saves, and the date the database holds afterwards.
struct PickCase {
    const char* window;
    std::function<std::unique_ptr<QDialog>(TDM&)> open;
    const char* box;
    const char* save;
    bool enabledByChange; // the save button waits for a change of a field
    bool closes;          // the save closes the window
    std::function<QDate(TDM&)> stored;
};

std::unique_ptr<QDialog> openPeriodForChange(TDM& dm) {
    stajfix::addPerson(dm, {10, "Иванова", "Мария", "Петровна", "24 01", "123456", "N"});
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into STAJ (IDN, GOD, RAB, NOM_STAJ, DATE_BEGIN, DATE_END) values "
                              "(10, 2012, 1, 1, '01-JAN-2012', '30-JUN-2012')"));
    });
    auto w = std::make_unique<TF_Staj>(dm, 10, QStringLiteral("1 полугодие"));
    w->findChild<QPushButton*>(QStringLiteral("Btn_Change"))->click();
    return w;
}

std::unique_ptr<QDialog> openPassport(TDM& dm) {
    stajfix::addPerson(dm, {10, "Иванова", "Мария", "Петровна", "24 01", "123456", "N"});
    return std::make_unique<TF_Pasp>(dm, 10, QStringLiteral("Иванова Мария Петровна"),
                                     passport::defaultStandardTexts());
}

int employeeIdn = 0;

std::unique_ptr<QDialog> openEmployee(TDM& dm) {
    NewEmployee p;
    p.fam = QStringLiteral("Петров");
    p.ima = QStringLiteral("Иван");
    p.otch = QStringLiteral("Ильич");
    p.pol = QStringLiteral("М");
    p.dateRoj = QDate(1970, 5, 20);
    p.typeNalog = QStringLiteral("3");
    p.strNomer = QStringLiteral("112-233-445 95");
    p.inn = QStringLiteral("N");
    p.dogDate = QDate(2011, 1, 10);
    prepareEmployeeTables(dm, 2012, 1);
    dm.runUnitOrThrow([&](UnitOfWork& u) { employeeIdn = addEmployee(u, p, 2012, 1); });
    return std::make_unique<TF_Pers>(dm, TF_Pers::Mode::Correcting, employeeIdn);
}

int articleIdn = 0;

std::unique_ptr<QDialog> openArticle(TDM& dm) {
    dm.runUnitOrThrow([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into spr_artikul(idn, naim, parent) values(550, ?, 1)"),
               {QStringLiteral("Швейное производство")});
        u.exec(QStringLiteral("insert into spr_artikul_operacia(idn, naim, rab) values(1, ?, 1)"),
               {QStringLiteral("пошив")});
        u.exec(QStringLiteral("insert into spr_type_artikul(id, naim, proc, date_begin, date_end) "
                              "values(3, ?, 20, '01-JAN-2010', '31-DEC-2030')"),
               {QStringLiteral("Пошив")});
    });
    piecework::Article a;
    a.naim = QStringLiteral("Платье");
    a.idnNaim = *piecework::addName(dm, piecework::NameList::Product, a.naim, 1);
    a.rasc = Money::fromText(QStringLiteral("2.5"));
    a.norma = Money::fromText(QStringLiteral("60"));
    a.start = QDate(2012, 1, 1);
    a.end = QDate(2030, 12, 31);
    a.parent = 550;
    a.tp = 3;
    a.operacia = 1;
    articleIdn = piecework::saveArticle(dm, piecework::EditMode::New, a, 0).idn;
    return std::make_unique<TF_Art>(dm, piecework::EditMode::Correct, articleIdn);
}

TEST_F(PickedDates, APickedDateEnablesSavingAndIsStored) {
    const PickCase cases[] = {
        // The period editor's own button, captioned " Сохранить и выйти" for a change.
        {"TF_Staj, panel", openPeriodForChange, "DateEdit2", "Btn_Save_Staj", true, false,
         [](TDM& dm) { return storedDate(dm, QStringLiteral("select DATE_END from STAJ where IDN=10")); }},
        // The window's "Сохранить и выйти" with the changed period still in the panel.
        {"TF_Staj, window", openPeriodForChange, "DateEdit2", "Btn_OK", true, true,
         [](TDM& dm) { return storedDate(dm, QStringLiteral("select DATE_END from STAJ where IDN=10")); }},
        {"TF_Pasp", openPassport, "P_Date", "Btn_Save", false, true,
         [](TDM& dm) { return storedDate(dm, QStringLiteral("select P_DATE from PASP where IDN=10")); }},
        {"TF_Pers", openEmployee, "E_Dog_Date", "Btn_Save", false, true,
         [](TDM& dm) { return loadEmployee(dm, employeeIdn, 2012)->dogDate; }},
        {"TF_Art", openArticle, "Konec", "Btn_Ok", false, true,
         [](TDM& dm) { return piecework::readArticle(dm, articleIdn)->end; }},
    };
    for (const PickCase& c : cases) {
        SCOPED_TRACE(c.window);
        TestDb fresh;
        TDM& dm = fresh.dm();
        std::unique_ptr<QDialog> window = c.open(dm);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        auto* box = window->findChild<DateBox*>(QString::fromLatin1(c.box));
        auto* save = window->findChild<QPushButton*>(QString::fromLatin1(c.save));
        ASSERT_NE(box, nullptr);
        ASSERT_NE(save, nullptr);
        ASSERT_NE(c.stored(dm), kPicked);
        // The button that follows changes: the panel's own save in the period window.
        QPushButton* follows =
            c.enabledByChange ? window->findChild<QPushButton*>(QStringLiteral("Btn_Save_Staj")) : save;
        if (c.enabledByChange) {
            EXPECT_FALSE(follows->isEnabled()) << "nothing changed yet";
        }

        pickFromCalendar(*box, kPicked);
        EXPECT_EQ(box->date(), kPicked);
        EXPECT_TRUE(follows->isEnabled());
        save->click();
        EXPECT_TRUE(fresh.dialogs().messages.isEmpty()) << fresh.dialogs().messages.join(u'|').toStdString();
        EXPECT_EQ(c.stored(dm), kPicked);
        if (c.closes) {
            EXPECT_EQ(window->result(), QDialog::Accepted);
        }
        QTest::qWait(0); // the closed calendar goes
    }
}

// "Сохранить и выйти" of the period window with a pending change that cannot be saved: the clerk
// is told, and the window stays open with the edit; with nothing changed it just closes.
TEST_F(PickedDates, CloseWithAChangeThatCannotBeSavedKeepsTheWindow) {
    TestDb db;
    std::unique_ptr<QDialog> window = openPeriodForChange(db.dm());
    window->show();
    auto* end = window->findChild<DateBox*>(QStringLiteral("DateEdit2"));
    auto* panel = window->findChild<QWidget*>(QStringLiteral("Panel_Edit"));
    pickFromCalendar(*end, QDate(2011, 12, 1)); // before the start
    window->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    EXPECT_EQ(db.dialogs().messages, QStringList{staj::kStartAfterEnd});
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(panel->isVisible());
    EXPECT_EQ(end->date(), QDate(2011, 12, 1));
    EXPECT_EQ(storedDate(db.dm(), QStringLiteral("select DATE_END from STAJ where IDN=10")),
              QDate(2012, 6, 30));

    window->findChild<QPushButton*>(QStringLiteral("Btn_Cancel"))->click(); // the edit dropped
    window->findChild<QPushButton*>(QStringLiteral("Btn_Change"))->click(); // reopened, unchanged
    window->findChild<QPushButton*>(QStringLiteral("Btn_OK"))->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_EQ(db.dialogs().messages.size(), 1);
    QTest::qWait(0);
}

} // namespace
