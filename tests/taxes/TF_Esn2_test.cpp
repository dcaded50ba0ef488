// The monthly social-tax card as the clerk uses it, on a created database: opening a month with
// earlier months and proposed deductions, typing and leaving boxes, the deduction marker, the
// disabled and simplified-regime months, saving with the button and with "*", a closed month,
// a save that fails, and leaving with Esc.
#include "core/session.h"
#include "data/TDM.h"
#include "data/month_closing.h"
#include "personnel/employee_store.h"
#include "support/test_env.h"
#include "taxes/esn_card/TF_Esn2.h"

#include "support/qt_printers.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Used for the session's employer, the employee's tables and every stored row, so they all refer
// to one employer.
constexpr int kEmployer = 1;
// Shown in the Mesac label; it agrees with CurrYear 2012 and CurrMonth 3 set in SetUp.
const QString kPeriod = QStringLiteral("март 2012 год");

// Each test gets a fresh database with one employee of 2012 and the global session set to March
// 2012 for employer 1; TearDown closes the card before restoring the session saved in SetUp.
class Esn2Window : public ::testing::Test {
protected:
    void SetUp() override {
        // The global session is shared by every test of the program, so its state is kept here and
        // put back in TearDown.
        m_session = session();
        Session& s = session();
        s.CurrYear = QStringLiteral("2012");
        s.CurrMonth = 3;
        s.CurrOrg = kEmployer;
        s.Org.typeNalog = 1;
        s.Org.idnEsn = 1;
        NewEmployee p;
        p.fam = QStringLiteral("Ковалев");
        p.ima = QStringLiteral("Игорь");
        p.otch = QStringLiteral("Петрович");
        p.pol = QStringLiteral("М");
        p.dateRoj = QDate(1960, 5, 1);
        p.typeNalog = QStringLiteral("1");
        // Called before addEmployee so the year's employee tables are in place for its insert.
        prepareEmployeeTables(dm(), 2012, kEmployer);
        // idn receives the new employee's number; every stored row and query below is keyed by it.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { idn = addEmployee(u, p, 2012, kEmployer); }));
    }
    void TearDown() override {
        // The card is destroyed while the session it was opened with is still current.
        window.reset();
        session() = m_session;
    }

    TDM& dm() { return db.dm(); }
    ScriptedDialogs& dialogs() { return db.dialogs(); }

    // Twelve flags, one per month from January; the tests set the third to mark March, the
    // session's month.
    void open(const char* disabled = "000000000000", const char* simplified = "000000000000") {
        const TF_Esn2::Employee employee{idn, QStringLiteral("Ковалев Игорь Петрович"),
                                         EmployeeForRates{QStringLiteral("М"), QDate(1960, 5, 1),
                                                          QString::fromLatin1(disabled),
                                                          QString::fromLatin1(simplified)}};
        // A new card replaces any previous one; it is shown, activated and waited for so focus and
        // key clicks reach it as a clerk's would.
        window = std::make_unique<TF_Esn2>(dm(), employee, kPeriod);
        window->show();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    // Finds a child by object name; a missing name is reported as a failure that names it.
    template <class W = QLineEdit> W* box(const char* name) {
        W* w = window->findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    QString text(const char* name) { return box(name)->text(); }
    // Types into a box as the clerk does and leaves it with Enter.
    void type(const char* name, const QString& typed) {
        QLineEdit* b = box(name);
        b->setFocus();
        // Selecting first makes the typed text replace the content, e.g. 10000 over "0.00",
        // instead of being added to it.
        b->selectAll();
        QTest::keyClicks(b, typed);
        QTest::keyClick(b, Qt::Key_Return);
        EXPECT_FALSE(b->hasFocus()) << name << ": Enter moves on";
    }
    // The marker is a red base colour in c103's palette; any other colour counts as unmarked.
    bool marked() { return box("c103")->palette().color(QPalette::Base) == QColor(Qt::red); }
    // A month as the card stores it, with every amount column written.
    void storeMonth(int month, double vsego, double pos3, double c103, double c114) {
        // Only idn, month, employer and four amounts vary; every other amount column is written as
        // 0.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
            u.exec(
                QStringLiteral(
                    "insert into esn (idn, god, mes, rabotodat, vsego, pos3, c103, c114, podoh, boln, pos15, "
                    "rod, srok, komp, vihod, mat, death, pens, travm, boln2day, dogovor, dopvih, c108, c109, "
                    "c110, c111, c115, c116, c117, c118, c119, c120, c121, c122, c123, c124, c125) values "
                    "(?, "
                    "2012, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "
                    "0, "
                    "0, 0, 0, 0, 0, 0, 0)"),
                {idn, month, kEmployer, vsego, pos3, c103, c114});
        }));
    }
    // The Temp query is closed after each value so the next helper call starts from a closed
    // query.
    qint64 number(const QString& sql, const fb::Params& params = {}) {
        const qint64 n = dm().Temp.scalar(sql, params).toInt();
        dm().Temp.close();
        return n;
    }
    double amount(const QString& sql, const fb::Params& params = {}) {
        const double v = dm().Temp.scalar(sql, params).toDouble();
        dm().Temp.close();
        return v;
    }

    // Declared before window, so the database is destroyed after the card; TearDown resets the
    // card earlier still.
    TestDb db;
    int idn = 0;
    std::unique_ptr<TF_Esn2> window;
    Session m_session;
};

} // namespace

TEST_F(Esn2Window, OpensAnEmptyMonthWithTheEarlierMonthsAndProposedDeductions) {
    // Year-to-date boxes add January and February: gross 10000 + 12000 = 22000, Pos3 300 + 200 =
    // 500; proposed deductions come from February alone, c103 500 and c114 2800.
    storeMonth(1, 10000, 300, 400, 1400);
    storeMonth(2, 12000, 200, 500, 2800);
    // Opened twice: the second opening must show the same figures as the first.
    for (int opening = 0; opening < 2; ++opening) {
        open();
        EXPECT_EQ(window->windowTitle(),
                  QStringLiteral(
                      " Индивид. карточка учета сумм выплат и иных вознаграждений, ЕСН и налогового вычета"));
        EXPECT_EQ(box<QLabel>("FIO")->text(), QStringLiteral("Ковалев Игорь Петрович"));
        EXPECT_EQ(box<QLabel>("Mesac")->text(), kPeriod);
        // No disabled or simplified month is passed, so neither label shows.
        EXPECT_FALSE(box<QLabel>("Inval")->isVisible());
        EXPECT_FALSE(box<QLabel>("Upr")->isVisible());
        // Twins of the earlier months, the same at every opening.
        EXPECT_EQ(text("VsegoY"), QStringLiteral("22000.00")) << opening;
        EXPECT_EQ(text("Pos3Y"), QStringLiteral("500.00")) << opening;
        EXPECT_EQ(text("BolnY"), QStringLiteral("0.00"));
        // The month has no row: zeros, and February's deductions under their own codes.
        EXPECT_EQ(text("Vsego"), QStringLiteral("0.00"));
        EXPECT_EQ(text("c103"), QStringLiteral("500.00"));
        EXPECT_EQ(text("c114"), QStringLiteral("2800.00"));
        EXPECT_EQ(text("c115"), QStringLiteral("0.00"));
        EXPECT_EQ(text("Ud_real"), QStringLiteral("0.00"));
        // The days box starts blank rather than 0; a blank is later saved as 0 days.
        EXPECT_EQ(text("D_boln"), QString());
        EXPECT_EQ(box<QSpinBox>("B_D")->value(), 0);
        EXPECT_EQ(text("ST_Nak"), QStringLiteral("0.00"));
        EXPECT_EQ(text("ST_str"), QStringLiteral("0.00"));
        EXPECT_TRUE(box<QPushButton>("Btn_Ok")->isEnabled());
        EXPECT_TRUE(box("Vsego")->hasFocus());
        window.reset();
    }
    // Neither opening may show any message box.
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
}

TEST_F(Esn2Window, TypingRecomputesAndTheButtonSaves) {
    open();
    type("Vsego", QStringLiteral("10000"));
    // Enter in Vsego moves focus to Dogovor, the next box.
    EXPECT_TRUE(box("Dogovor")->hasFocus());
    EXPECT_EQ(text("Vsego"), QStringLiteral("10000.00"));
    // From 10000: ST_Nak 22 % = 2200, ST_FCC 2.9 % = 290, ST_FFOMC 5.1 % = 510, the income-tax
    // base Oblag_13 the whole gross, and ST_13 13 % of it, 1300, shown without kopecks.
    EXPECT_EQ(text("ST_Nak"), QStringLiteral("2200.00"));
    EXPECT_EQ(text("ST_str"), QStringLiteral("0.00"));
    EXPECT_EQ(text("ST_FCC"), QStringLiteral("290.00"));
    EXPECT_EQ(text("ST_FFOMC"), QStringLiteral("510.00"));
    EXPECT_EQ(text("ST_TFOMC"), QStringLiteral("0.00"));
    EXPECT_EQ(text("Oblag_13"), QStringLiteral("10000.00"));
    EXPECT_EQ(text("ST_13"), QStringLiteral("1300"));
    // A comma is taken as the decimal point: 1000,5 is read as 1000.50.
    type("Boln", QStringLiteral("1000,5"));
    EXPECT_EQ(text("ST_Nak"), QStringLiteral("1979.89")); // (10 000 − 1 000.50) × 22 %
    type("c114", QStringLiteral("1400"));
    // The c114 deduction lowers the base, 10000 − 1400 = 8600, and 13 % of that is 1118; the sick
    // pay is not taken out of this base.
    EXPECT_EQ(text("Oblag_13"), QStringLiteral("8600.00"));
    EXPECT_EQ(text("ST_13"), QStringLiteral("1118"));
    // A whole number of days, saved later in daysnozp.
    type("D_nozp", QStringLiteral("3"));
    type("Ud_real", QStringLiteral("1118"));

    // The button saves and accepts the dialog, which closes it.
    box<QPushButton>("Btn_Ok")->click();
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs().messages.isEmpty()) << dialogs().messages.join(u'|').toStdString();
    EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=? and god=2012 and mes=3"), {idn}),
              1);
    EXPECT_EQ(amount(QStringLiteral("select s14 from esn where idn=? and mes=3"), {idn}), 1979.89);
    EXPECT_EQ(number(QStringLiteral("select daysboln from esn where idn=? and mes=3"), {idn}), 0)
        << "blank: 0 days";
    EXPECT_EQ(number(QStringLiteral("select daysnozp from esn where idn=? and mes=3"), {idn}), 3);
    EXPECT_EQ(amount(QStringLiteral("select podoh from esn where idn=? and mes=3"), {idn}), 1118.0);
    // The income is split by code: ОПЛ holds the gross less sick pay, 10000 − 1000.5 = 8999.5, БОЛ
    // the sick pay 1000.5, and the 1118 withheld is recorded on the БОЛ row.
    EXPECT_EQ(amount(QStringLiteral("select sumnac from nd_doxn where idn=? and mes=3 and kodnac=?"),
                     {idn, QStringLiteral("ОПЛ")}),
              8999.5);
    EXPECT_EQ(amount(QStringLiteral("select sumnac from nd_doxn where idn=? and mes=3 and kodnac=?"),
                     {idn, QStringLiteral("БОЛ")}),
              1000.5);
    EXPECT_EQ(amount(QStringLiteral("select nalud from nd_doxn where idn=? and mes=3 and kodnac=?"),
                     {idn, QStringLiteral("БОЛ")}),
              1118.0);
    // The c114 amount typed above leaves kol114 at 1 in the month's nd_lgot row.
    EXPECT_EQ(number(QStringLiteral("select kol114 from nd_lgot where idn=? and mes=3"), {idn}), 1);

    // Opened again, the card shows what was saved; saving again keeps one row.
    open();
    EXPECT_EQ(text("Vsego"), QStringLiteral("10000.00"));
    EXPECT_EQ(text("Boln"), QStringLiteral("1000.50"));
    EXPECT_EQ(text("D_nozp"), QStringLiteral("3"));
    EXPECT_EQ(text("Ud_real"), QStringLiteral("1118.00"));
    EXPECT_EQ(text("ST_Nak"), QStringLiteral("1979.89"));
    // A changed gross saved again must update the one row, not add a second.
    type("Vsego", QStringLiteral("11000"));
    box<QPushButton>("Btn_Ok")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=? and god=2012 and mes=3"), {idn}),
              1);
    EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), 11000.0);
}

TEST_F(Esn2Window, TaxpayerDeductionBoxTurnsRedAboveFortyThousand) {
    // January's 30000 plus March's 10000 is exactly 40000, where the marker is still off; one more
    // kopeck turns it on.
    storeMonth(1, 30000, 0, 0, 0);
    open();
    EXPECT_FALSE(marked());
    type("Vsego", QStringLiteral("10000"));
    EXPECT_FALSE(marked()) << "40 000.00 exactly";
    type("Vsego", QStringLiteral("10000.01"));
    EXPECT_TRUE(marked());
    // Pos3 is taken out of income, 40000.01 − 0.01 = 40000, so the marker goes off again.
    type("Pos3", QStringLiteral("0.01"));
    EXPECT_FALSE(marked()) << "the child-care benefit is not income";
}

TEST_F(Esn2Window, DisabledAndSimplifiedMonthsOweOnlyThePensionParts) {
    const struct {
        const char* disabled;
        const char* simplified;
        bool inval, upr;
    } cases[] = {{"001000000000", "000000000000", true, false},
                 {"000000000000", "001000000000", false, true}};
    for (const auto& c : cases) {
        open(c.disabled, c.simplified);
        EXPECT_EQ(box<QLabel>("Inval")->isVisible(), c.inval);
        EXPECT_EQ(box<QLabel>("Upr")->isVisible(), c.upr);
        type("Vsego", QStringLiteral("10000"));
        // In both cases ST_Nak still charges 22 % of 10000, while ST_FCC and ST_FFOMC fall to
        // zero.
        EXPECT_EQ(text("ST_Nak"), QStringLiteral("2200.00"));
        EXPECT_EQ(text("ST_FCC"), QStringLiteral("0.00"));
        EXPECT_EQ(text("ST_FFOMC"), QStringLiteral("0.00"));
    }
}

TEST_F(Esn2Window, ClosedMonthCanBeViewedNotSaved) {
    // March already holds a stored gross of 15000 before it is closed.
    storeMonth(3, 15000, 0, 0, 0);
    // An obj_revoke row with is_revoke 1 for table esn, March 2012 and this employer closes the
    // month.
    ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) {
        u.exec(QStringLiteral(
                   "insert into obj_revoke (tabl, god, mes, rab, is_revoke) values (?, 2012, 3, ?, 1)"),
               {QStringLiteral("esn"), kEmployer});
    }));
    open();
    EXPECT_EQ(text("Vsego"), QStringLiteral("15000.00"));
    EXPECT_FALSE(box<QPushButton>("Btn_Ok")->isEnabled());
    // Typing still recomputes on a closed month: 20000 × 22 % = 4400.
    type("Vsego", QStringLiteral("20000"));
    EXPECT_EQ(text("ST_Nak"), QStringLiteral("4400.00")) << "recomputed all the same";
    QTest::keyClick(box("Dogovor"), Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_TRUE(dialogs().questions.isEmpty()) << "\"*\" does not offer to save";
    // Calling save directly writes nothing, the stored 15000 stays, and the card stays open.
    window->save();
    EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), 15000.0);
    EXPECT_TRUE(window->isVisible());
}

TEST_F(Esn2Window, MonthClosedWhileTheCardIsOpenIsRefusedAtSaving) {
    open();
    ASSERT_TRUE(box<QPushButton>("Btn_Ok")->isEnabled());
    // Another workstation closes the month while the clerk types.
    ASSERT_TRUE(MonthClosing::writeRows(dm(), 2012, 3, kEmployer, true));
    type("Vsego", QStringLiteral("10000"));
    // The click is refused with the closed-month message, the button is then disabled, and neither
    // esn nor nd_doxn gets a row.
    box<QPushButton>("Btn_Ok")->click();
    EXPECT_TRUE(window->isVisible()) << "what was typed stays to be read";
    EXPECT_EQ(dialogs().messages, QStringList{esn::kEsnMonthClosed});
    EXPECT_FALSE(box<QPushButton>("Btn_Ok")->isEnabled());
    EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=?"), {idn}), 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from nd_doxn where idn=?"), {idn}), 0);
}

TEST_F(Esn2Window, FailedSaveKeepsTheWindowWithWhatWasTyped) {
    // The database refuses such a gross, as it would refuse any statement of a failing save.
    dm().releaseScratchStatements();
    ASSERT_TRUE(dm().runUnit([](UnitOfWork& u) {
        // The check rejects a gross of 1000000 or more, so 2000000 makes the save fail inside the
        // database.
        u.exec(QStringLiteral("alter table esn add constraint esn_test_limit check (vsego < 1000000)"));
    }));
    open();
    type("Vsego", QStringLiteral("2000000"));
    type("c103", QStringLiteral("500"));
    box<QPushButton>("Btn_Ok")->click();
    // Only the rollback message is shown; both typed values stay and neither esn nor nd_doxn gets
    // a row, so nothing of the save is left half written.
    EXPECT_EQ(dialogs().messages, QStringList{kRollbackMessage});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text("Vsego"), QStringLiteral("2000000.00"));
    EXPECT_EQ(text("c103"), QStringLiteral("500.00"));
    EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=?"), {idn}), 0);
    EXPECT_EQ(number(QStringLiteral("select count(*) from nd_doxn where idn=?"), {idn}), 0);

    // Corrected, the same window saves.
    type("Vsego", QStringLiteral("20000"));
    box<QPushButton>("Btn_Ok")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), 20000.0);
}

TEST_F(Esn2Window, AsteriskAsksAndEscapeLeaves) {
    open();
    type("Vsego", QStringLiteral("10000"));
    // One "no" answer: the save question is declined and the card stays open.
    dialogs().confirmAnswers = {false};
    QTest::keyClick(box("Dogovor"), Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_EQ(dialogs().questions, QStringList{QStringLiteral("Cохранить?")});
    EXPECT_TRUE(dialogs().questions.front().startsWith(u'C')) << "a Latin C";
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(text("Dogovor"), QStringLiteral("0.00")) << "the key is not typed";

    // Cleared so the next check sees only the question Esc asks.
    dialogs().questions.clear();
    dialogs().confirmAnswers = {false};
    // Esc asks whether to leave unsaved; "no" keeps the card, "yes" closes it with nothing
    // written.
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_EQ(dialogs().questions, QStringList{QStringLiteral("Желаете выйти без сохранения?")});
    EXPECT_TRUE(window->isVisible());
    dialogs().confirmAnswers = {true};
    QTest::keyClick(window.get(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=?"), {idn}), 0);

    open();
    type("Vsego", QStringLiteral("10000"));
    // A "yes" to "*" saves as the button does: the window closes and 10000 is stored.
    dialogs().confirmAnswers = {true};
    QTest::keyClick(box("Dogovor"), Qt::Key_Asterisk, Qt::NoModifier);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), 10000.0);

    // "Отказаться" closes without asking.
    open();
    dialogs().questions.clear();
    // Cancel closes without any question.
    box<QPushButton>("Btn_Cancel")->click();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(dialogs().questions.isEmpty());
}

// Two clerks open the same month; the first saves the gross, the second then saves sick pay. The
// second save does not wipe the first's gross without a word: it asks; Cancel reads the month
// again with what was typed in the boxes' hints, OK saves over it.
TEST_F(Esn2Window, ASaveOverAnotherSaveOfTheMonthIsAskedAbout) {
    // vsego and boln are what the row must hold at the end: 10000 and 300 after a reload, 5000 and
    // 300 when the second card's stored 5000 is saved over the first clerk's 10000.
    const struct {
        const char* name;
        bool storedBefore;
        bool saveOver;
        double vsego, boln; // stored at the end
    } cases[] = {
        {"new month, reloaded then saved", false, false, 10000, 300},
        {"stored month, reloaded then saved", true, false, 10000, 300},
        {"stored month, saved over", true, true, 5000, 300},
    };
    // Built here because the second card is made directly, not through open().
    const TF_Esn2::Employee employee{idn, QStringLiteral("Ковалев Игорь Петрович"),
                                     EmployeeForRates{QStringLiteral("М"), QDate(1960, 5, 1),
                                                      QStringLiteral("000000000000"), QStringLiteral("000000000000")}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no esn row for the employee, then stores March's 5000 when an
        // earlier save is needed.
        ASSERT_TRUE(dm().runUnit([&](UnitOfWork& u) { u.exec(QStringLiteral("delete from esn where idn=?"), {idn}); }));
        if (c.storedBefore)
            storeMonth(3, 5000, 0, 0, 0);
        dialogs().questions.clear();
        dialogs().messages.clear();
        open();
        // The second card is opened before the first saves, so both read the month in the same
        // state.
        auto second = std::make_unique<TF_Esn2>(dm(), employee, kPeriod);
        second->show();

        type("Vsego", QStringLiteral("10000"));
        box<QPushButton>("Btn_Ok")->click();
        ASSERT_FALSE(window->isVisible());

        // The single answer settles the question the second save asks: true saves over, false
        // reloads.
        dialogs().confirmAnswers = {c.saveOver};
        // The second card replaces the first, already closed, as the window the helpers act on.
        window = std::move(second);
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        type("Boln", QStringLiteral("300"));
        box<QPushButton>("Btn_Ok")->click();
        EXPECT_EQ(dialogs().questions, QStringList{esn::kEsnChangedElsewhere});
        // On reload the card shows the first clerk's 10000 and keeps the typed 300 only as Boln's
        // hint, storing nothing; typing 300 again and saving goes through with no second question.
        if (!c.saveOver) {
            ASSERT_TRUE(window->isVisible());
            EXPECT_EQ(text("Vsego"), QStringLiteral("10000.00"));
            EXPECT_EQ(box("Boln")->toolTip(), QStringLiteral("Вы ввели: 300.00"));
            EXPECT_EQ(amount(QStringLiteral("select boln from esn where idn=? and mes=3"), {idn}), 0);
            type("Boln", QStringLiteral("300"));
            box<QPushButton>("Btn_Ok")->click();
            EXPECT_EQ(dialogs().questions.size(), 1) << "the month read again saves without a question";
        }
        EXPECT_FALSE(window->isVisible());
        // Checked in every case: one row, holding the expected gross and sick pay.
        EXPECT_EQ(amount(QStringLiteral("select vsego from esn where idn=? and mes=3"), {idn}), c.vsego);
        EXPECT_EQ(amount(QStringLiteral("select boln from esn where idn=? and mes=3"), {idn}), c.boln);
        EXPECT_EQ(number(QStringLiteral("select count(*) from esn where idn=? and mes=3"), {idn}), 1);
    }
}
