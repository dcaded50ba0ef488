// The salary card window driven as a clerk drives it: amounts typed into the named fields, fields
// left, totals and preview shown, the card saved and opened again; a failed save that keeps what
// was typed; the closed month, the customer firm's role, Esc.
#include "core/machine.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "payroll/card/TF_Karta.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/esn_card_store.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The window is given this period text and shows it unchanged in Lab_Mes.
const QString kPeriod = QStringLiteral("февраль 2012 год");

// Each test starts from a fresh session for February 2012 and employer 1, and from one new
// employee whose idn every window and query below uses.
class SalaryCardWindow : public ::testing::Test {
protected:
    void SetUp() override {
        // session() is state shared with the window under test; it is reset here and in TearDown
        // so a role or period set by one test never reaches the next.
        session() = Session();
        session().CurrYear = QStringLiteral("2012");
        session().CurrMonth = 2;
        session().CurrOrg = 1;
        session().CurrOrgCode = QStringLiteral("1");
        // Role 2 leaves Btn_Save enabled; the closed-month test switches to 5, which disables it.
        session().UserRole = 2;
        prepareEmployeeTables(db.dm(), 2012, 1);
        NewEmployee p;
        p.fam = QStringLiteral("Кузнецов");
        p.ima = QStringLiteral("Иван");
        p.otch = QStringLiteral("Ильич");
        p.pol = QStringLiteral("М");
        p.dateRoj = QDate(1955, 3, 3);
        p.typeNalog = QStringLiteral("1");
        // The employee is registered as disabled in February: the window shows the Inval label and
        // takes only the pension parts into ST_Nak.
        p.isInvalid = QStringLiteral("010000000000");
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, 1); }));
    }
    void TearDown() override { session() = Session(); }

    // Each call loads a new window on the employee and period; the caller owns it, and letting it
    // go out of scope destroys it before stored figures are read.
    std::unique_ptr<TF_Karta> open() {
        auto w = std::make_unique<TF_Karta>(db.dm(), idn, kPeriod);
        w->show();
        // Fields are left by moving the focus, which needs the active window.
        w->activateWindow();
        // EXPECT rather than ASSERT, since gtest's ASSERT macros work only in functions returning
        // void.
        EXPECT_TRUE(QTest::qWaitForWindowActive(w.get()));
        return w;
    }
    // Finds a child by object name, a QLineEdit unless T says otherwise; a missing one fails the
    // test with its name and yields null.
    template <class T = QLineEdit> static T* child(QWidget& w, const char* name) {
        T* found = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_TRUE(found) << name;
        return found;
    }
    // Types into a field and leaves it with Tab, as the clerk does.
    static void type(QWidget& w, const char* field, const QString& text) {
        QLineEdit* box = child(w, field);
        // selectAll makes the typed text replace what the field shows instead of being appended to
        // it.
        box->setFocus();
        box->selectAll();
        QTest::keyClicks(box, text);
        // The tests read figures only after the field is left this way, since leaving it is what
        // recomputes the card.
        QTest::keyClick(box, Qt::Key_Tab);
    }
    // Figures may be labels or line edits: a QLabel of that name is taken first, otherwise the
    // line edit's text.
    static QString shown(QWidget& w, const char* field) {
        if (auto* label = w.findChild<QLabel*>(QString::fromLatin1(field)))
            return label->text();
        return child(w, field)->text();
    }
    // Reads one column of the stored card for February 2012 and employer 1; with no row the empty
    // result converts to 0, which the Esc test relies on.
    double stored(const char* column) {
        return db.dm()
            .Temp
            .scalar(QStringLiteral("select %1 from zp_karta where idn=? and god=2012 and mes=2 and rabotodat=1")
                        .arg(QString::fromLatin1(column)),
                    {idn})
            .toDouble();
    }

    // db supplies the data module and a dialog stub that records messages and questions and
    // answers confirmations from confirmAnswers in order.
    TestDb db;
    int idn = 0;
};

} // namespace

TEST_F(SalaryCardWindow, TypedSavedAndOpenedAgain) {
    {
        auto window = open();
        TF_Karta& w = *window;
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Индивидуальная Расчетная карточка"));
        EXPECT_EQ(shown(w, "Lab_FIO"), QStringLiteral("Кузнецов Иван Ильич"));
        EXPECT_EQ(shown(w, "Lab_Mes"), kPeriod);
        EXPECT_EQ(shown(w, "Lab_Br"), QStringLiteral("1 (1=1..5)"));
        EXPECT_TRUE(child<QLabel>(w, "Inval")->isVisibleTo(&w)) << "disabled in February";
        EXPECT_EQ(shown(w, "ST_Nak"), QStringLiteral("0.00"));
        EXPECT_EQ(QApplication::focusWidget(), child(w, "RabDays"));

        type(w, "Povrem", QStringLiteral("20000"));
        type(w, "ARENDA_AUTO", QStringLiteral("500"));
        // Typed with a decimal comma; it is read as 2548.50.
        type(w, "Podoh", QStringLiteral("2548,5"));
        EXPECT_EQ(shown(w, "Vsego_Doh"), QStringLiteral("20500.00"));
        EXPECT_EQ(shown(w, "Vsego"), QStringLiteral("20500.00"));
        EXPECT_EQ(shown(w, "Vsego_Vich"), QStringLiteral("2548.50"));
        // 20 500 − 2 548.50 = 17 951.50: ARENDA_AUTO counts in the accrued total and so in the
        // payable.
        EXPECT_EQ(shown(w, "SummaVid"), QStringLiteral("17951.50"));
        // Disabled in the month: the pension parts only, 22 % of 20 000.
        EXPECT_EQ(shown(w, "ST_Nak"), QStringLiteral("4400.00"));
        EXPECT_EQ(shown(w, "ST_FCC"), QStringLiteral("0.00"));
        // The vehicle-use compensation is no income: 13 % of 20 000.
        EXPECT_EQ(shown(w, "Oblag_13"), QStringLiteral("20000.00"));
        EXPECT_EQ(shown(w, "ST_13"), QStringLiteral("2600"));
        EXPECT_FALSE(child(w, "c103")->property("marked").toBool());

        // Rounding to tens and the carry-over button.
        child<QCheckBox>(w, "Rounded")->click();
        // 17 951.50 goes to 17 950, and the 1.50 left is shown as the carried remainder.
        EXPECT_EQ(shown(w, "SummaVid"), QStringLiteral("17950.00"));
        EXPECT_EQ(shown(w, "Ost_perenos"), QStringLiteral("1.50"));
        // The year's income before deductions (the vehicle use is none) passes 40 000.
        type(w, "Povrem", QStringLiteral("40000"));
        EXPECT_FALSE(child(w, "c103")->property("marked").toBool());
        // 40 010 is above 40 000, so the mark comes on; 40 000 itself was not above it.
        type(w, "Povrem", QStringLiteral("40010"));
        EXPECT_TRUE(child(w, "c103")->property("marked").toBool());

        // Entering a deduction shows its hint.
        child(w, "c103")->setFocus();
        EXPECT_EQ(shown(w, "ST"), kTaxpayerDeductionHint);
        type(w, "c103", QStringLiteral("400"));

        child<QPushButton>(w, "Btn_Save")->click();
        // A successful save hides the window.
        EXPECT_FALSE(w.isVisible());
    }
    EXPECT_DOUBLE_EQ(stored("povrem"), 40010);
    EXPECT_DOUBLE_EQ(stored("vsego_doh"), 40510);
    // 40 510 − 2 548.50 = 37 961.50, rounded to 37 960 with 1.50 carried; the 400 in c103 does not
    // lower the payable.
    EXPECT_DOUBLE_EQ(stored("summavid"), 37960);
    EXPECT_DOUBLE_EQ(stored("ost_perenos"), 1.5);

    auto window = open();
    EXPECT_EQ(shown(*window, "Povrem"), QStringLiteral("40010.00"));
    EXPECT_EQ(shown(*window, "c103"), QStringLiteral("400.00"));
    EXPECT_EQ(shown(*window, "Vsego"), QStringLiteral("40510.00")) << "the panel's gross, vehicle use included";
    EXPECT_TRUE(child<QCheckBox>(*window, "Rounded")->isChecked()) << "saved with rounding on";
    EXPECT_EQ(shown(*window, "Ost_perenos"), QStringLiteral("1.50"));
    EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("37960.00"));
    // With the month's social-tax row the preview is there at once: 22 % of 40 010.
    EXPECT_EQ(shown(*window, "ST_Nak"), QStringLiteral("8802.20"));
}

// A trigger raising no_card makes every insert into zp_karta fail, so the first save of this new
// card is refused by the database.
TEST_F(SalaryCardWindow, FailedSaveKeepsTheCardOpenAsTyped) {
    ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("create exception no_card 'no card'"));
    }));
    ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("create trigger zp_karta_refuse for zp_karta before insert as begin exception no_card; end"));
    }));
    auto window = open();
    type(*window, "Povrem", QStringLiteral("1234.56"));
    child<QPushButton>(*window, "Btn_Save")->click();
    EXPECT_TRUE(window->isVisible());
    // Exactly one message is shown, and the window stays with the typed 1 234.56.
    EXPECT_EQ(db.dialogs().messages, QStringList{kCardSaveFailed});
    EXPECT_EQ(shown(*window, "Povrem"), QStringLiteral("1234.56"));

    // The database accepts again: the same window saves what was typed.
    ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) { u.exec(QStringLiteral("drop trigger zp_karta_refuse")); }));
    // The same window saves without anything being typed again.
    child<QPushButton>(*window, "Btn_Save")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_DOUBLE_EQ(stored("povrem"), 1234.56);
}

// Role 5 disables saving; the window sits in a block so it is gone before the role is set back to
// 2.
TEST_F(SalaryCardWindow, SavingRefusedInAClosedMonthAndToTheCustomerFirm) {
    {
        session().UserRole = 5;
        auto window = open();
        EXPECT_FALSE(child<QPushButton>(*window, "Btn_Save")->isEnabled());
    }
    session().UserRole = 2;
    // An obj_revoke row for zp_karta, February 2012 and employer 1 closes the month for the window
    // opened next.
    ASSERT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into obj_revoke (tabl, god, mes, rab, is_revoke) values ('zp_karta', 2012, 2, 1, 1)"));
    }));
    auto window = open();
    EXPECT_FALSE(child<QPushButton>(*window, "Btn_Save")->isEnabled());
    type(*window, "Povrem", QStringLiteral("100")); // it still computes
    EXPECT_EQ(shown(*window, "Vsego_Doh"), QStringLiteral("100.00"));
}

// Saving checks the month again at the click: closed after opening, the card is not written,
// kCardMonthClosed is shown and Btn_Save stays disabled afterwards.
TEST_F(SalaryCardWindow, MonthClosedWhileTheCardIsOpenIsRefusedAtSaving) {
    auto window = open();
    auto* save = child<QPushButton>(*window, "Btn_Save");
    ASSERT_TRUE(save->isEnabled());
    // Another workstation closes the month while the clerk types.
    ASSERT_TRUE(MonthClosing::writeRows(db.dm(), 2012, 2, 1, true));
    type(*window, "Povrem", QStringLiteral("1234.56"));
    save->click();
    EXPECT_TRUE(window->isVisible()) << "what was typed stays to be read";
    EXPECT_EQ(db.dialogs().messages, QStringList{kCardMonthClosed});
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from zp_karta where idn=?"), {idn}).toInt(), 0);
}

TEST_F(SalaryCardWindow, EscAsksBeforeLeaving) {
    auto window = open();
    // Answers are used in order: the first Esc is declined and the window stays, the second is
    // accepted and it closes; both ask the same question, and no row is written.
    db.dialogs().confirmAnswers = {false, true};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_TRUE(window->isVisible());
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(db.dialogs().questions,
              QStringList(2, QStringLiteral("Желаете выйти без сохранения?")));
    EXPECT_DOUBLE_EQ(stored("povrem"), 0);
}

TEST_F(SalaryCardWindow, NormFulfilmentFollowsTheHoursTyped) {
    // 100 pieces of an article of one norm hour: 100 norm hours in the month.
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        // A norm of 3 600 with 100 pieces gives 100 norm hours. ProcNV is norm hours over hours
        // typed: 100/100 = 100, 100/50 = 200, 100/80 = 125, and zero hours shows 0.00.
        u.exec(QStringLiteral("insert into spr_artikul (idn, naim, norma, tp) values (7, 'шов', 3600, 1)"));
        u.exec(QStringLiteral("insert into sdelno (idn, god, mes, art, vsego, zp, rab) values (?, 2012, 2, 7, 100, 5000, 1)"),
               {idn});
    }));
    auto window = open();
    EXPECT_EQ(shown(*window, "Normohours"), QStringLiteral("100.00"));
    const std::pair<const char*, const char*> typed[] = {{"100", "100.00"}, {"50", "200.00"}, {"0", "0.00"},
                                                         {"80", "125.00"}};
    // Each typed figure replaces the last, so the saved card holds 80 hours and 125.
    for (const auto& [hours, procNV] : typed) {
        type(*window, "Hours", QString::fromLatin1(hours));
        EXPECT_EQ(shown(*window, "ProcNV"), QString::fromLatin1(procNV)) << hours << " hours";
    }
    child<QPushButton>(*window, "Btn_Save")->click();
    EXPECT_DOUBLE_EQ(stored("hours"), 80);
    EXPECT_DOUBLE_EQ(stored("procnv"), 125) << "the figure shown";
}

// 1 336.40 − 100 = 1 236.40 rounds to 1 240 with −3.60 left; Btn_Perenos then puts the whole 1 240
// into Ost_perenos, and both are stored as shown.
TEST_F(SalaryCardWindow, CarriedPayableIsStoredAsShown) {
    {
        auto window = open();
        type(*window, "Povrem", QStringLiteral("1336.40"));
        type(*window, "Prof", QStringLiteral("100"));
        child<QCheckBox>(*window, "Rounded")->click();
        EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("1240.00"));
        EXPECT_EQ(shown(*window, "Ost_perenos"), QStringLiteral("-3.60"));
        child<QPushButton>(*window, "Btn_Perenos")->click();
        EXPECT_EQ(shown(*window, "Ost_perenos"), QStringLiteral("1240.00"));
        child<QPushButton>(*window, "Btn_Save")->click();
        EXPECT_FALSE(window->isVisible());
    }
    EXPECT_DOUBLE_EQ(stored("summavid"), 1240);
    EXPECT_DOUBLE_EQ(stored("ost_perenos"), 1240);
}

// The switch is stored with the card. Saved ticked, it reopens ticked with −3.60 stored; unticked,
// it pays 1 236.40 and carries 0; reopened unticked, an edit does not bring the old remainder
// back.
TEST_F(SalaryCardWindow, RoundingSwitchOpensAsSavedAndTheRemainderFollowsIt) {
    {
        auto window = open();
        type(*window, "Povrem", QStringLiteral("1336.40"));
        type(*window, "Prof", QStringLiteral("100"));
        EXPECT_FALSE(child<QCheckBox>(*window, "Rounded")->isChecked());
        child<QCheckBox>(*window, "Rounded")->click();
        child<QPushButton>(*window, "Btn_Save")->click();
    }
    EXPECT_DOUBLE_EQ(stored("ost_perenos"), -3.6);
    {
        auto window = open();
        EXPECT_TRUE(child<QCheckBox>(*window, "Rounded")->isChecked());
        EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("1240.00"));
        // Turned off: the whole amount is paid and nothing is carried.
        child<QCheckBox>(*window, "Rounded")->click();
        EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("1236.40"));
        EXPECT_EQ(shown(*window, "Ost_perenos"), QStringLiteral("0.00"));
        child<QPushButton>(*window, "Btn_Save")->click();
    }
    EXPECT_DOUBLE_EQ(stored("summavid"), 1236.4);
    EXPECT_DOUBLE_EQ(stored("ost_perenos"), 0);
    auto window = open();
    EXPECT_FALSE(child<QCheckBox>(*window, "Rounded")->isChecked());
    // Any edit pays the full amount once: no old remainder is carried again.
    type(*window, "Prof", QStringLiteral("100"));
    EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("1236.40"));
    EXPECT_EQ(shown(*window, "Ost_perenos"), QStringLiteral("0.00"));
}

TEST_F(SalaryCardWindow, ReopenedCardShowsTheFiguresOfItsCurrentSourcesMarked) {
    {
        // The card is saved from typed figures only, so reopening it with its sources unchanged
        // marks nothing.
        auto window = open();
        type(*window, "Povrem", QStringLiteral("15559.95"));
        type(*window, "Podoh", QStringLiteral("6879"));
        child<QPushButton>(*window, "Btn_Save")->click();
    }
    {
        // Opened again with nothing changed: nothing is marked.
        auto window = open();
        EXPECT_EQ(shown(*window, "Vsego_Doh"), QStringLiteral("15559.95"));
        EXPECT_FALSE(child(*window, "Vsego_Doh")->property("changed").toBool());
    }
    // The social-tax card stores material aid for the month.
    ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral("update esn set mat=2000 where idn=? and god=2012 and mes=2"), {idn});
    }));
    auto window = open();
    // 15 559.95 + 2 000 = 17 559.95 accrued and 17 559.95 − 6 879 = 10 680.95 payable. These
    // differ from the stored figures and carry the changed property; Vsego_Vich, still 6 879, does
    // not.
    EXPECT_EQ(shown(*window, "Vsego_Doh"), QStringLiteral("17559.95"));
    EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("10680.95"));
    for (const char* field : {"Vsego_Doh", "VsegoMonth", "SummaVid"})
        EXPECT_TRUE(child(*window, field)->property("changed").toBool()) << field;
    EXPECT_FALSE(child(*window, "Vsego_Vich")->property("changed").toBool());
    EXPECT_EQ(shown(*window, "ST"), kCardChangedSinceSaved);
    // A Tab with nothing typed changes nothing shown.
    child(*window, "Povrem")->setFocus();
    QTest::keyClick(child(*window, "Povrem"), Qt::Key_Tab);
    EXPECT_EQ(shown(*window, "Vsego_Doh"), QStringLiteral("17559.95"));
    EXPECT_EQ(shown(*window, "SummaVid"), QStringLiteral("10680.95"));
}

// Two clerks open the same card; the first saves overtime, the second then saves downtime. The
// second save must not wipe the overtime without a word: it is stopped with the first's
// workstation and time; the clerk reloads (what was typed is shown beside the stored figures) or
// saves over it deliberately. Both for a new card and for one stored before.
TEST_F(SalaryCardWindow, ASaveOverAnotherWorkstationsSaveIsAskedAbout) {
    // Each case starts from empty zp_karta and zp_karta_log for the employee; with storedBefore, a
    // card holding Povrem 1 000 is saved first.
    const struct {
        const char* name;
        bool storedBefore;
        bool saveOver; // the answer to the question
        double overtime, downtime; // stored at the end
    } cases[] = {
        {"new card, reload then save", false, false, 300, 400},
        {"stored card, reload then save", true, false, 300, 400},
        {"stored card, saved over", true, true, 0, 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.dm().runUnit([&](UnitOfWork& u) {
            for (const char* table : {"zp_karta", "zp_karta_log"})
                u.exec(QStringLiteral("delete from %1 where idn=?").arg(QString::fromLatin1(table)), {idn});
        });
        if (c.storedBefore) {
            auto first = open();
            type(*first, "Povrem", QStringLiteral("1000"));
            child<QPushButton>(*first, "Btn_Save")->click();
            ASSERT_FALSE(first->isVisible());
        }
        db.dialogs().questions.clear();
        db.dialogs().messages.clear();
        auto a = open();
        // a and b load the same state, so a's save leaves b's loaded state out of date.
        auto b = open();
        type(*a, "SverhUr", QStringLiteral("300"));
        child<QPushButton>(*a, "Btn_Save")->click();
        ASSERT_FALSE(a->isVisible());
        EXPECT_EQ(stored("sverhur"), 300);

        db.dialogs().confirmAnswers = {c.saveOver};
        b->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(b.get()));
        type(*b, "Prostoy", QStringLiteral("400"));
        child<QPushButton>(*b, "Btn_Save")->click();
        ASSERT_EQ(db.dialogs().questions.size(), 1);
        // Both windows run on this machine, so the question names this computer as the one that
        // saved.
        EXPECT_TRUE(db.dialogs().questions.front().contains(ComputerName())) << db.dialogs().questions.front().toStdString();
        if (!c.saveOver) {
            // Reloaded: the other save is shown, the typed downtime beside it, nothing written yet.
            ASSERT_TRUE(b->isVisible());
            EXPECT_EQ(shown(*b, "SverhUr"), QStringLiteral("300.00"));
            EXPECT_EQ(child(*b, "Prostoy")->toolTip(), QStringLiteral("Вы ввели: 400.00"));
            // Declining writes nothing: the row still holds a's overtime and no downtime.
            EXPECT_EQ(stored("prostoy"), 0);
            // The reload shows the stored figure in Prostoy and the typed 400 only as the tooltip,
            // so the clerk types it again.
            type(*b, "Prostoy", QStringLiteral("400"));
            child<QPushButton>(*b, "Btn_Save")->click();
            EXPECT_EQ(db.dialogs().questions.size(), 1) << "the reloaded card saves without a question";
        }
        EXPECT_FALSE(b->isVisible());
        // Saved over, b's card, with no overtime, replaces a's, so sverhur ends at 0.
        EXPECT_EQ(stored("sverhur"), c.overtime);
        EXPECT_EQ(stored("prostoy"), c.downtime);
        // A refused save logs nothing: a new card logs a's and b's saves, and a stored one also
        // the first save.
        EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from zp_karta_log where idn=?"), {idn}).toInt(),
                  c.storedBefore ? 3 : 2)
            << "one log row per save";
        db.dm().Temp.close();
    }
}

// The social-tax card saves the month while the salary card is open. The card's save would replace
// those amounts with its own without a word: it asks instead. Reloaded, the card shows the new
// social-tax amounts (what was typed beside them) and saves them with its own; saved over, the
// card's amounts replace them.
TEST_F(SalaryCardWindow, ASaveAfterTheSocialTaxCardSavedTheMonthIsAskedAbout) {
    // Reads one esn column for February 2012 and employer 1 and closes Temp after the read.
    const auto esnColumn = [&](const char* column) {
        const double v = db.dm()
                             .Temp
                             .scalar(QStringLiteral("select %1 from esn where idn=? and god=2012 and mes=2 and rabotodat=1")
                                         .arg(QString::fromLatin1(column)),
                                     {idn})
                             .toDouble();
        db.dm().Temp.close();
        return v;
    };
    // Each pass starts from empty card, social-tax and log tables. The window is opened before the
    // social-tax card is saved, so its loaded state is out of date at its own save.
    for (const bool saveOver : {false, true}) {
        SCOPED_TRACE(saveOver ? "saved over" : "reloaded");
        db.dm().runUnit([&](UnitOfWork& u) {
            for (const char* table : {"zp_karta", "zp_karta_log", "esn", "esn_log"})
                u.exec(QStringLiteral("delete from %1 where idn=?").arg(QString::fromLatin1(table)), {idn});
        });
        db.dialogs().questions.clear();
        auto w = open();
        type(*w, "SverhUr", QStringLiteral("300"));

        esn::CardRow row;
        row.idn = idn;
        row.year = 2012;
        row.month = 2;
        row.employer = 1;
        row.amounts.Vsego = Money::fromRoubles(777);
        row.amounts.Pos15 = Money::fromRoubles(777);
        row.computedTax = QStringLiteral("0 р.");
        ASSERT_EQ(esn::saveCard(db.dm(), row), MonthWrite::Written);

        db.dialogs().confirmAnswers = {saveOver};
        child<QPushButton>(*w, "Btn_Save")->click();
        // Exactly one question, kCardEsnChangedElsewhere, is asked.
        ASSERT_EQ(db.dialogs().questions, QStringList{kCardEsnChangedElsewhere});
        if (!saveOver) {
            ASSERT_TRUE(w->isVisible());
            // Reloaded, the window shows the social-tax card's 777 in Pos15 and keeps the typed
            // 300 only as a tooltip.
            EXPECT_EQ(shown(*w, "Pos15"), QStringLiteral("777.00"));
            EXPECT_EQ(child(*w, "SverhUr")->toolTip(), QStringLiteral("Вы ввели: 300.00"));
            EXPECT_DOUBLE_EQ(esnColumn("vsego"), 777) << "nothing written yet";
            type(*w, "SverhUr", QStringLiteral("300"));
            child<QPushButton>(*w, "Btn_Save")->click();
            EXPECT_EQ(db.dialogs().questions.size(), 1) << "the reloaded card saves without a question";
        }
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(stored("sverhur"), 300);
        // Reloaded, Pos15 stays 777 and vsego is 777 + 300 = 1 077. Saved over, the card's own
        // figures replace them: no Pos15 and 300 in vsego.
        EXPECT_DOUBLE_EQ(esnColumn("pos15"), saveOver ? 0 : 777);
        EXPECT_DOUBLE_EQ(esnColumn("vsego"), saveOver ? 300 : 1077);
    }
}
