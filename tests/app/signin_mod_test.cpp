// The sign-in dialog under the offscreen platform: the role typed or picked in `Ho`, the password
// in `Pass`, and what the dialog leaves behind for the program.
#include "core/registry.h"
#include "core/session.h"
#include "app/signin/TF_Mod.h"
#include "app/signin/passwords.h"

#include "support/test_env.h"

#include <QApplication>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kWrongPassword = QStringLiteral("Введенный пароль неверен!");
const QString kOnlyMirveta = QStringLiteral("Данному пользователю разрешен вход\r\nтолько в ООО Мирвета.");

class SignIn : public ::testing::Test {
protected:
    SignIn() : m_previous(Dialogs::install(&dialogs)) { session() = Session{}; }
    ~SignIn() override {
        Dialogs::install(m_previous);
        session() = Session{};
    }

    template <typename T> T* control(TF_Mod& dlg, const char* name) {
        T* w = dlg.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    void showActive(TF_Mod& dlg) {
        dlg.show();
        QApplication::setActiveWindow(&dlg);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    }

    TempHome home;
    ScriptedDialogs dialogs;

private:
    Dialogs* m_previous;
};

} // namespace

TEST_F(SignIn, RolePasswordAndEmployer) {
    const QString mirveta = QStringLiteral("Бухгалтерия \"Мирвета\"");
    const struct Case {
        QString role;
        QString password;
        QString orgCode;
        int userRole;    // afterwards
        QString message; // shown, if any
        bool stays;      // the dialog stays open
        bool mustQuit;
    } cases[] = {
        {QStringLiteral("Администратор"), QStringLiteral("580247"), QStringLiteral("1"), 1, {}, false, false},
        // Blanks around the role and the password do not count.
        {QStringLiteral("  Расчетный отдел "),
         QStringLiteral(" 406  "),
         QStringLiteral("1"),
         2,
         {},
         false,
         false},
        {QStringLiteral("Отдел кадров"), QStringLiteral("2580"), QStringLiteral("2"), 3, {}, false, false},
        {QStringLiteral("Склад готовой продукции"),
         QStringLiteral("719"),
         QStringLiteral("1"),
         4,
         {},
         false,
         false},
        {mirveta, QStringLiteral("164052"), QStringLiteral("8"), 5, {}, false, false},
        // A role in another case is no role: nothing happens.
        {QStringLiteral("расчетный отдел"), QStringLiteral("406"), QStringLiteral("1"), 0, {}, true, false},
        {QStringLiteral("Кто-то"), QStringLiteral("406"), QStringLiteral("1"), 0, {}, true, false},
        // Wrong passwords, including another role's.
        {QStringLiteral("Администратор"), QStringLiteral("406"), QStringLiteral("1"), 0, kWrongPassword, true,
         false},
        {QStringLiteral("Отдел кадров"), QString(), QStringLiteral("1"), 0, kWrongPassword, true, false},
        {mirveta, QStringLiteral("16405"), QStringLiteral("8"), 0, kWrongPassword, true, false},
        // Role 5 belongs to employer 8 only, whatever the password.
        {mirveta, QStringLiteral("164052"), QStringLiteral("3"), 0, kOnlyMirveta, false, true},
        {mirveta, QStringLiteral("0"), QStringLiteral("18"), 0, kOnlyMirveta, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE((c.role + u'/' + c.password + u'/' + c.orgCode).toStdString());
        session().CurrOrgCode = c.orgCode;
        session().UserRole = 7; // the dialog starts from "not signed in"
        dialogs.messages.clear();
        TF_Mod dlg;
        EXPECT_EQ(session().UserRole, 0);
        showActive(dlg);
        control<QComboBox>(dlg, "Ho")->setEditText(c.role);
        control<QLineEdit>(dlg, "Pass")->setText(c.password);
        control<QPushButton>(dlg, "Btn_Auth")->setFocus();
        QTest::mouseClick(control<QPushButton>(dlg, "Btn_Auth"), Qt::LeftButton);

        EXPECT_EQ(session().UserRole, c.userRole);
        EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(dlg.isVisible(), c.stays);
        EXPECT_EQ(dlg.mustQuit(), c.mustQuit);
        if (!c.stays) {
            EXPECT_EQ(dlg.result(), c.userRole > 0 ? QDialog::Accepted : QDialog::Rejected);
        }
        if (c.message == kWrongPassword) {
            EXPECT_EQ(QApplication::focusWidget(), control<QComboBox>(dlg, "Ho"));
        }
    }
}

TEST_F(SignIn, TheRoleCanBePickedFromTheList) {
    TF_Mod dlg;
    auto* ho = control<QComboBox>(dlg, "Ho");
    ASSERT_EQ(ho->count(), 5);
    EXPECT_EQ(ho->itemText(4), QStringLiteral("Бухгалтерия \"Мирвета\""));
    EXPECT_EQ(control<QLineEdit>(dlg, "Pass")->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dlg.windowTitle(),
              QStringLiteral("                                                Модулятор \"Велтрона\""));
    ho->setCurrentIndex(3);
    control<QLineEdit>(dlg, "Pass")->setText(QStringLiteral("719"));
    dlg.signIn();
    EXPECT_EQ(session().UserRole, 4);
}

TEST_F(SignIn, RefusingEndsTheProgramWithoutARole) {
    TF_Mod dlg;
    showActive(dlg);
    QTest::mouseClick(control<QPushButton>(dlg, "Btn_Exit"), Qt::LeftButton);
    EXPECT_TRUE(dlg.mustQuit());
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(session().UserRole, 0);
    EXPECT_TRUE(dialogs.messages.isEmpty());
}

TEST_F(SignIn, EnterMovesToTheNextControlAndPressesNothing) {
    TF_Mod dlg;
    showActive(dlg);
    auto* ho = control<QComboBox>(dlg, "Ho");
    auto* pass = control<QLineEdit>(dlg, "Pass");
    auto* auth = control<QPushButton>(dlg, "Btn_Auth");
    ho->setFocus();
    ho->setEditText(QStringLiteral("Администратор"));
    QTest::keyClick(ho, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), pass);
    QTest::keyClicks(pass, QStringLiteral("580247"));
    QTest::keyClick(pass, Qt::Key_Enter);
    EXPECT_EQ(QApplication::focusWidget(), auth);
    QTest::keyClick(auth, Qt::Key_Return); // moves on; it does not sign in
    EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>(dlg, "Btn_Exit"));
    EXPECT_EQ(session().UserRole, 0);
    EXPECT_TRUE(dlg.isVisible());
    QTest::keyClick(&dlg, Qt::Key_Escape); // no way out but the buttons
    EXPECT_TRUE(dlg.isVisible());
    // In the open list Enter picks the entry.
    ho->showPopup();
    QTest::keyClick(ho->view(), Qt::Key_Up);
    QTest::keyClick(ho->view(), Qt::Key_Return);
    EXPECT_FALSE(ho->view()->isVisible());
    EXPECT_EQ(ho->currentText(), QStringLiteral("Администратор"));
    QTest::keyClick(auth, Qt::Key_Space);
    EXPECT_EQ(session().UserRole, 1);
    EXPECT_EQ(ho->currentText(), QStringLiteral("Администратор")); // Enter added nothing to the list
    EXPECT_EQ(ho->count(), 5);
}

// A role still signing in with the password every new installation has is asked, through the
// dialogs, for one of its own: given twice, it is stored as a salted hash and the common one no
// longer opens the role; cancelled, refused or mistyped, the common one stays until the next
// sign-in, which asks again.
TEST_F(SignIn, TheFirstSignInOfARoleAsksForItsOwnPassword) {
    const QString own = QStringLiteral("Сосна-2012");
    const QString changed = QStringLiteral("Пароль роли \"Расчетный отдел\" изменен. Он действует на этом рабочем месте.");
    const QString notChanged = QStringLiteral("Пароли не совпали. Пароль не изменен.");
    const QString refused =
        QStringLiteral("Новый пароль должен быть непустым и отличаться от прежнего. Пароль не изменен.");
    const struct Case {
        const char* what;
        std::deque<std::optional<QString>> answers;
        QString message; // after the answers
        bool stored;
    } cases[] = {
        {"cancelled", {std::nullopt}, {}, false},
        {"mistyped", {own, QStringLiteral("Сосна-2013")}, notChanged, false},
        {"second cancelled", {own, std::nullopt}, notChanged, false},
        {"the same again", {QStringLiteral(" 406 ")}, refused, false},
        {"empty", {QStringLiteral("  ")}, refused, false},
        {"given twice", {own, QStringLiteral(" ") + own}, changed, true},
    };
    const auto signInAs = [&](const QString& password) {
        TF_Mod dlg;
        control<QComboBox>(dlg, "Ho")->setEditText(QStringLiteral("Расчетный отдел"));
        control<QLineEdit>(dlg, "Pass")->setText(password);
        dlg.signIn();
        return session().UserRole;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dialogs.messages.clear();
        dialogs.asked.clear();
        dialogs.inputAnswers = c.answers;
        // The role signs in whatever is answered: the clerk came to work.
        EXPECT_EQ(signInAs(QStringLiteral("406")), 2);
        ASSERT_FALSE(dialogs.asked.empty()) << "no question";
        EXPECT_EQ(dialogs.asked.front().caption, QStringLiteral("Новый пароль: Расчетный отдел"));
        EXPECT_TRUE(dialogs.inputAnswers.empty());
        EXPECT_EQ(dialogs.messages, c.message.isEmpty() ? QStringList() : QStringList{c.message});
        EXPECT_EQ(Registry().valueExists(kPasswordsKey, QStringLiteral("Role2")), c.stored);
    }
    // Kept as a hash, never in clear; the common password is refused now, the own one opens the
    // role without a question, and the other roles still ask.
    const QString stored = Registry().readString(kPasswordsKey, QStringLiteral("Role2"));
    EXPECT_TRUE(stored.startsWith(QStringLiteral("pbkdf2-sha256:")));
    EXPECT_FALSE(stored.contains(own));
    EXPECT_TRUE(hashMatches(stored, own));
    dialogs.messages.clear();
    dialogs.asked.clear();
    EXPECT_EQ(signInAs(QStringLiteral("406")), 0);
    EXPECT_EQ(dialogs.messages, QStringList{kWrongPassword});
    dialogs.messages.clear();
    EXPECT_EQ(signInAs(own), 2);
    EXPECT_TRUE(dialogs.asked.empty());
    EXPECT_TRUE(dialogs.messages.isEmpty());
    EXPECT_TRUE(checkPassword(Secret::Role1, QStringLiteral("580247")));
    EXPECT_TRUE(isDefaultPassword(Secret::Role1, QStringLiteral("580247")));
    EXPECT_FALSE(isDefaultPassword(Secret::Role2, own));
}
