/*
 * Builds the role sign-in dialog and checks what was entered. The role is found by its list entry,
 * role 5 is held to one employer code, and the password is checked against the role's secret
 * before the role is stored. A sign-in made with the default password is followed by an offer to
 * set the role's own password. Quitting only sets a flag and rejects, leaving the rest to the
 * caller.
 */
#include "app/signin/TF_Mod.h"

#include "core/dialogs.h"
#include "core/session.h"
#include "app/enter_moves_focus.h"
#include "app/signin/roles.h"

#include <QComboBox>
#include <QCompleter>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Mod::TF_Mod(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_ho(new QComboBox(this)),
      m_pass(new QLineEdit(this)) {
    setObjectName(QStringLiteral("F_Mod"));
    setWindowTitle(QStringLiteral("                                                Модулятор \"Велтрона\""));
    // The role is reset as the dialog is built, so a dialog closed without signing in leaves 0
    // rather than a role from an earlier sign-in.
    session().UserRole = 0;

    m_ho->setObjectName(QStringLiteral("Ho"));
    m_ho->setEditable(true);
    // NoInsert keeps typed text out of the list. Together with setCurrentIndex(-1), this means the
    // field starts empty with no role preselected.
    m_ho->setInsertPolicy(QComboBox::NoInsert);
    for (const Role& role : roles())
        m_ho->addItem(role.entry);
    m_ho->setCurrentIndex(-1);
    // Leaving the field would otherwise turn a role typed in another case into the list entry.
    m_ho->completer()->setCaseSensitivity(Qt::CaseSensitive);

    m_pass->setObjectName(QStringLiteral("Pass"));
    m_pass->setEchoMode(QLineEdit::Password);

    auto* signInButton = new QPushButton(QStringLiteral("Авторизироваться"), this);
    signInButton->setObjectName(QStringLiteral("Btn_Auth"));
    auto* exitButton = new QPushButton(QStringLiteral("Отказаться. Выйти"), this);
    exitButton->setObjectName(QStringLiteral("Btn_Exit"));
    // Enter moves on through the controls; it never presses a button.
    for (QPushButton* b : {signInButton, exitButton})
        b->setAutoDefault(false);
    connect(signInButton, &QPushButton::clicked, this, &TF_Mod::signIn);
    connect(exitButton, &QPushButton::clicked, this, &TF_Mod::quit);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Выберите модуль, с которым вы будете работать"), this));
    layout->addWidget(m_ho);
    layout->addWidget(new QLabel(QStringLiteral("Пароль"), this));
    layout->addWidget(m_pass);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(signInButton);
    buttons->addWidget(exitButton);
    layout->addLayout(buttons);
    setTabOrder(m_ho, m_pass);
    setTabOrder(m_pass, signInButton);
    setTabOrder(signInButton, exitButton);

    EnterMovesFocus::install(this);
    m_ho->setFocus();
}

void TF_Mod::signIn() {
    // Text that matches no entry returns without a message and leaves the dialog open.
    const Role* role = roleForEntry(m_ho->currentText().trimmed());
    if (!role)
        return;
    // Role 5 is refused before its password is checked when the session's employer code differs,
    // and the dialog then ends with mustQuit set.
    if (role->number == 5 && session().CurrOrgCode != kRole5EmployerCode) {
        Dialogs::current().message(
            QStringLiteral("Данному пользователю разрешен вход\r\nтолько в ООО Мирвета."));
        quit();
        return;
    }
    // A wrong password leaves UserRole at 0 and returns the focus to the role field, not to the
    // password.
    if (!checkPassword(role->secret, m_pass->text().trimmed())) {
        Dialogs::current().message(QStringLiteral("Введенный пароль неверен!"));
        m_ho->setFocus();
        return;
    }
    session().UserRole = role->number;
    // The role is stored before the offer, so declining or failing to change the password still
    // ends in a successful sign-in.
    if (isDefaultPassword(role->secret, m_pass->text().trimmed()))
        offerOwnPassword(*role);
    accept();
}

void TF_Mod::offerOwnPassword(const Role& role) {
    // A role still signing in with the password every new installation has is asked for one of
    // its own, once per sign-in. Cancelling keeps the common password until the next sign-in:
    // the clerk came to work, not to be locked out.
    Dialogs& dialogs = Dialogs::current();
    const QString caption = QStringLiteral("Новый пароль: ") + role.entry;
    const std::optional<QString> first = dialogs.password(
        caption, QStringLiteral("Роль входит с паролем, общим для всех новых установок.\r\n"
                                "Задайте свой пароль (Отмена - оставить прежний до следующего входа):"));
    if (!first)
        return;
    const QString fresh = first->trimmed();
    // Both prompts are trimmed, as signIn trims what it checks. Retyping the common password is
    // caught by isDefaultPassword and refused.
    if (fresh.isEmpty() || isDefaultPassword(role.secret, fresh)) {
        dialogs.message(QStringLiteral("Новый пароль должен быть непустым и отличаться от прежнего. Пароль не изменен."));
        return;
    }
    const std::optional<QString> again = dialogs.password(caption, QStringLiteral("Повторите новый пароль:"));
    // A cancelled second prompt counts as a mismatch.
    if (!again || again->trimmed() != fresh) {
        dialogs.message(QStringLiteral("Пароли не совпали. Пароль не изменен."));
        return;
    }
    try {
        // setPassword may throw when the settings file cannot be written. The exception is caught
        // so that the sign-in still completes with the old password.
        setPassword(role.secret, fresh);
    } catch (const std::exception&) {
        dialogs.message(QStringLiteral("Не удалось записать новый пароль в файл настроек. Пароль не изменен."));
        return;
    }
    dialogs.message(QStringLiteral("Пароль роли \"") + role.entry +
                    QStringLiteral("\" изменен. Он действует на этом рабочем месте."));
}

void TF_Mod::quit() {
    // The flag is set before reject(), so the caller can read it as soon as exec() returns.
    m_mustQuit = true;
    reject();
}

void TF_Mod::keyPressEvent(QKeyEvent* event) {
    // The dialog has no close box: Esc does not leave it either.
    if (event->key() == Qt::Key_Escape) {
        // Accepting the event here skips QDialog's own Esc handling, which would reject the
        // dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
