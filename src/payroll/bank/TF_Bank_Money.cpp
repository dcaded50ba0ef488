/*
 * Builds the amount dialog for one transfer and stores the typed amount through bank::savePayment.
 * When the save is refused, the window stays open with focus back in the amount. Cancelling by Esc
 * or by the button asks the clerk first.
 */
#include "payroll/bank/TF_Bank_Money.h"

#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "core/dialogs.h"
#include "payroll/bank/bank_store.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Bank_Money::TF_Bank_Money(TDM& dm, const Transfer& transfer, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_transfer(transfer) {
    setObjectName(QStringLiteral("TF_Bank_Money"));
    setWindowTitle(transfer.fullName);
    auto* column = new QVBoxLayout(this);
    auto* line = new QLabel(transfer.description, this);
    line->setObjectName(QStringLiteral("Lab_Opisanie"));
    line->setStyleSheet(QStringLiteral("color: red; font-weight: bold;"));
    column->addWidget(line);
    auto* form = new QFormLayout;
    m_amount = moneyBox(this, QStringLiteral("Summa"));
    showAmount(m_amount, transfer.amount);
    form->addRow(QStringLiteral("Сумма:"), m_amount);
    column->addLayout(form);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Сохранить"), this);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    column->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, [this] { save(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    // Focus starts in the amount with its text selected, so typing replaces the preset amount at
    // once.
    EnterMovesFocus::install(this);
    m_amount->setFocus();
    m_amount->selectAll();
}

// Sends the typed amount with the transfer's employer, idn, date and description; a PaymentSave
// that tests false means nothing was stored.
bool TF_Bank_Money::save() {
    const bank::PaymentSave saved = bank::savePayment(m_dm, m_transfer.employer, m_transfer.idn, m_transfer.date,
                                                      m_transfer.description, boxAmount(m_amount));
    if (!saved) {
        // The window stays open: the clerk sees why and can enter 0.00 or cancel.
        if (!saved.refusal.isEmpty())
            Dialogs::current().message(saved.refusal);
        // Focus returns to the amount whether or not a reason was shown, so the clerk can retype
        // straight away.
        m_amount->setFocus();
        return false;
    }
    accept();
    return true;
}

// Esc and "Отказаться" both reach this override, so both ask before closing; declining leaves the
// dialog open.
void TF_Bank_Money::reject() {
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        QDialog::reject();
}
