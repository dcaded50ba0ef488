// The window "ЗП для больничного листа" on a real database: it opens with the month's basis (the
// gross proposed when no basis pay was kept), saves what was typed into the month's row, refuses
// a month without a row unless bases without pay are allowed (and always a month whose per-month
// table is missing), and asks before "Отказаться" closes it.
#include "payroll/sick_leave/TF_BolnSum.h"
#include "data/month_closing.h"
#include "payroll/sick_leave/sick_leave_store.h"
#include "sick_leave_fixture.h"

#include "support/test_env.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The exact message a refused window gives; the "\r\n" is part of the expected text.
const QString kNoMonthRow = QStringLiteral(
    "Сначала оформите ЗП за данный месяц (хотя бы и 0.00).\r\nВыйдите без сохранения. (Esc или кнопка \"Отменить\")");

class SickLeaveWindow : public ::testing::Test {
protected:
    SickLeaveWindow() {
        sickfix::addPerson(db.dm(), 1, QStringLiteral("Алексеева"), QStringLiteral("Анна"), QStringLiteral("Ивановна"));
    }

    // Built in the field order of TF_BolnSum::Month. The caption always says "Март" whatever `m`
    // is, so every window's title starts "МАРТ".
    TF_BolnSum::Month month(int year, int m, bool withoutPay = false) {
        return {1, year, m, 1, QStringLiteral("Март %1 г.").arg(year), withoutPay};
    }
    static QSpinBox* days(TF_BolnSum& w) { return w.findChild<QSpinBox*>(QStringLiteral("B_D")); }
    static QLineEdit* pay(TF_BolnSum& w) { return w.findChild<QLineEdit*>(QStringLiteral("B_S")); }
    static QPushButton* button(TF_BolnSum& w, const char* name) {
        return w.findChild<QPushButton*>(QString::fromLatin1(name));
    }

    TestDb db;
};

TEST_F(SickLeaveWindow, OpensWithTheMonthsBasisAndSavesWhatWasTyped) {
    // The basis pay is 0 and the days are 4, so the window proposes the gross of 12000.
    sickfix::addMonth(db.dm(), {1, 2012, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 0.0});
    TF_BolnSum w(db.dm(), month(2012, 3));
    ASSERT_FALSE(w.refused());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("МАРТ: Алексеева А. И."));
    EXPECT_EQ(days(w)->value(), 4);
    EXPECT_EQ(days(w)->maximum(), 30);
    EXPECT_EQ(pay(w)->text(), QStringLiteral("12000.00"));
    EXPECT_TRUE(button(w, "Btn_Ok")->isEnabled());

    days(w)->setValue(21);
    // A comma is typed as the decimal separator, and the saved basis reads it as 11500.75.
    pay(w)->setText(QStringLiteral("11500,75"));
    QTest::mouseClick(button(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_TRUE(w.saved());
    EXPECT_EQ(w.result(), QDialog::Accepted);
    const auto basis = sickleave::readBasis(db.dm(), 1, 2012, 3, 1);
    ASSERT_TRUE(basis.has_value());
    EXPECT_EQ(basis->days, 21);
    EXPECT_EQ(basis->pay, Money::fromText(QStringLiteral("11500.75")));
    // Saving writes only the basis, so the gross stays at 12000.
    EXPECT_EQ(basis->gross, Money::fromRoubles(12000));

    // Opened again, it shows the kept basis pay, no longer the gross.
    TF_BolnSum again(db.dm(), month(2012, 3));
    EXPECT_EQ(pay(again)->text(), QStringLiteral("11500.75"));
    EXPECT_TRUE(db.dialogs().messages.isEmpty()) << db.dialogs().messages.join(u'|').toStdString();
}

// No month row exists in any case. From 2006 the ESN table can take a new row, so allowing bases
// without pay lifts the refusal; in 2005 the month's table itself is missing, so the window
// refuses either way.
TEST_F(SickLeaveWindow, MonthWithoutARow) {
    const struct Case {
        int year, month;
        bool withoutPay;
        bool refused;
    } cases[] = {
        {2012, 5, false, true},
        {2012, 5, true, false},
        {2005, 5, false, true},
        {2005, 5, true, true}, // no table for the month: nowhere to keep a basis
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(c.year).arg(c.withoutPay).toStdString());
        db.dialogs().messages.clear();
        TF_BolnSum w(db.dm(), month(c.year, c.month, c.withoutPay));
        EXPECT_EQ(w.refused(), c.refused);
        EXPECT_EQ(button(w, "Btn_Ok")->isEnabled(), !c.refused);
        EXPECT_EQ(db.dialogs().messages, c.refused ? QStringList{kNoMonthRow} : QStringList{});
        if (c.refused) {
            // The button is disabled, so the click saves nothing.
            QTest::mouseClick(button(w, "Btn_Ok"), Qt::LeftButton);
            EXPECT_FALSE(w.saved());
            continue;
        }
        EXPECT_EQ(pay(w)->text(), QStringLiteral("0.00"));
        days(w)->setValue(9);
        pay(w)->setText(QStringLiteral("4000"));
        QTest::mouseClick(button(w, "Btn_Ok"), Qt::LeftButton);
        EXPECT_TRUE(w.saved());
        const auto basis = sickleave::readBasis(db.dm(), 1, c.year, c.month, 1);
        ASSERT_TRUE(basis.has_value());
        EXPECT_EQ(basis->days, 9);
        EXPECT_EQ(basis->pay, Money::fromRoubles(4000));
    }
    // A refused 2005 month leaves no table behind.
    EXPECT_FALSE(schema::tableExists(db.dm(), QStringLiteral("ESN2005_5_1")));
}

TEST_F(SickLeaveWindow, CancelAsksAndEscClosesAtOnce) {
    sickfix::addMonth(db.dm(), {1, 2012, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 0.0});
    TF_BolnSum w(db.dm(), month(2012, 3));
    w.show();
    // The first Cancel is answered no and keeps the window open; the second is answered yes and
    // closes it.
    db.dialogs().confirmAnswers = {false, true};
    QTest::mouseClick(button(w, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_TRUE(w.isVisible());
    QTest::mouseClick(button(w, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(db.dialogs().questions, QStringList(2, QStringLiteral("Желаете выйти без сохранения?")));

    TF_BolnSum esc(db.dm(), month(2012, 3));
    esc.show();
    QTest::keyClick(&esc, Qt::Key_Escape);
    EXPECT_FALSE(esc.isVisible());
    EXPECT_EQ(db.dialogs().questions.size(), 2) << "Esc asks nothing";
    // The basis still has the 4 days it held before either window opened.
    EXPECT_EQ(sickleave::readBasis(db.dm(), 1, 2012, 3, 1)->days, 4) << "nothing saved";
}

TEST_F(SickLeaveWindow, EnterMovesToTheNextField) {
    sickfix::addMonth(db.dm(), {1, 2012, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 0.0});
    TF_BolnSum w(db.dm(), month(2012, 3));
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    days(w)->setFocus();
    // Return in the days box moves focus to the pay box instead of pressing the default button.
    QTest::keyClick(days(w), Qt::Key_Return);
    EXPECT_TRUE(pay(w)->hasFocus());
    EXPECT_TRUE(w.isVisible()) << "Enter neither saves nor closes";
    EXPECT_FALSE(w.saved());
}

TEST_F(SickLeaveWindow, FailedSaveRollsBackSaysSoAndCloses) {
    sickfix::addMonth(db.dm(), {1, 2005, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 0.0});
    TF_BolnSum w(db.dm(), month(2005, 3));
    ASSERT_FALSE(w.refused());
    w.show();
    // The month's table goes while the window is open (another workstation's doing).
    db.dm().releaseScratchStatements();
    db.dm().runUnitOrThrow([](UnitOfWork& u) { u.exec(QStringLiteral("drop table ESN2005_3_1")); });
    QTest::mouseClick(button(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_FALSE(w.saved());
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.result(), QDialog::Rejected);
    // The window rolls back, shows the rollback message and closes as rejected instead of staying
    // open.
    EXPECT_EQ(db.dialogs().messages, QStringList{kRollbackMessage});
    EXPECT_FALSE(schema::tableExists(db.dm(), QStringLiteral("ESN2005_3_1"))) << "saving makes no table";
}

} // namespace

TEST_F(SickLeaveWindow, MonthClosedWhileOpenKeepsTheBasisAndSaysSo) {
    sickfix::addMonth(db.dm(), {1, 2012, 3, 12000.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 4, 0.0});
    TF_BolnSum w(db.dm(), month(2012, 3));
    // The month is closed for employer 1 after the window opened, so the save is refused with the
    // closed-month message and the basis keeps its 4 days.
    ASSERT_TRUE(MonthClosing::writeRows(db.dm(), 2012, 3, 1, true)); // another workstation closes it
    days(w)->setValue(21);
    QTest::mouseClick(button(w, "Btn_Ok"), Qt::LeftButton);
    EXPECT_FALSE(w.saved());
    EXPECT_EQ(db.dialogs().messages, QStringList{sickleave::kBasisMonthClosed});
    EXPECT_EQ(sickleave::readBasis(db.dm(), 1, 2012, 3, 1)->days, 4);
}
