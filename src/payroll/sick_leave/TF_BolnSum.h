#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class QSpinBox;
class TDM;

// "ЗП для больничного листа": the working days and the pay of one employee's working month that
// serve as the basis of the sick-leave benefit (D_B, S_B of the month's social-tax row). F5 on
// the payroll page opens it. Without the month's row it refuses (the payroll of the month comes
// first), unless the user allowed bases without pay ("расчет больничных листов без ЗП"); then
// saving makes the row.
class TF_BolnSum : public QDialog {
public:
    struct Month {
        int idn = 0;
        int year = 0;
        int month = 0;
        int employer = 0;
        QString periodText; // the main window's status panel 0
        bool withoutPay = false;
    };

    // Reads the month's row; when the window refuses, it has said so and `refused()` is true.
    TF_BolnSum(TDM& dm, const Month& month, QWidget* parent = nullptr);

    bool refused() const { return m_refused; }
    // Whether the last save committed.
    bool saved() const { return m_saved; }

    // Esc closes at once.
    void reject() override { QDialog::reject(); }

private:
    void save();
    void cancel();

    TDM& m_dm;
    Month m_month;
    bool m_refused = false;
    bool m_saved = false;
    QSpinBox* m_days = nullptr;
    QLineEdit* m_pay = nullptr;
    QPushButton* m_ok = nullptr;
};
