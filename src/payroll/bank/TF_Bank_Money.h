#pragma once

#include "core/money.h"

#include <QDate>
#include <QDialog>

class QLineEdit;
class TDM;

// The amount of one employee's transfer in a payment document: caption the employee's full name,
// the document's description in red, "Сумма:" preset to the amount the tab shows. "Сохранить"
// replaces the transfer (0.00 only removes it); an amount for an employee without an account
// number is refused with the reason and the window stays open. Esc and "Отказаться" ask before
// closing.
class TF_Bank_Money : public QDialog {
    Q_OBJECT
public:
    struct Transfer {
        int employer = 0;
        int idn = 0;
        QString fullName;
        QDate date;
        QString description;
        Money amount;
    };
    TF_Bank_Money(TDM& dm, const Transfer& transfer, QWidget* parent = nullptr);

    // Stores the amount typed; closes the window when it was stored.
    bool save();
    void reject() override;

private:
    TDM& m_dm;
    Transfer m_transfer;
    QLineEdit* m_amount;
};
