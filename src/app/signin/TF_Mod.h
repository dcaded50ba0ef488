#pragma once

#include <QDialog>

class QComboBox;
struct Role;
class QLineEdit;
class QPushButton;

// The sign-in dialog: the user picks (or types) a role in `Ho` and gives its password in
// `Pass`. A successful sign-in sets session().UserRole and accepts the dialog. The dialog never
// ends the program itself: when it says so, the caller does.
class TF_Mod : public QDialog {
    Q_OBJECT
public:
    explicit TF_Mod(QWidget* parent = nullptr);

    // The program must end at once: "Отказаться. Выйти", or role 5 refused for this employer.
    // (Closed any other way without signing in, UserRole stays 0 and the caller decides.)
    bool mustQuit() const { return m_mustQuit; }

    // "Авторизироваться".
    void signIn();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QComboBox* m_ho;
    QLineEdit* m_pass;
    bool m_mustQuit = false;

    void quit();
    // After signing in with the common password of new installations: asks for the role's own.
    void offerOwnPassword(const Role& role);
};
