/*
 * A dialog for the sick-leave basis of one employee's month. The constructor builds a day box and
 * a money box, reads the name and the month's row, and either fills the boxes or refuses. Save
 * writes the values through saveBasis and closes the dialog either way, while the Cancel button
 * asks before closing.
 */
#include "payroll/sick_leave/TF_BolnSum.h"

#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "core/dialogs.h"
#include "payroll/sick_leave/sick_basis.h"
#include "payroll/sick_leave/sick_leave_store.h"

#include <QFormLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

const QString kNoMonthRow =
    QStringLiteral("Сначала оформите ЗП за данный месяц (хотя бы и 0.00).\r\nВыйдите без сохранения. (Esc или кнопка "
                   "\"Отменить\")");

} // namespace

TF_BolnSum::TF_BolnSum(TDM& dm, const Month& month, QWidget* parent) : QDialog(parent), m_dm(dm), m_month(month) {
    setObjectName(QStringLiteral("F_BolnSum"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    m_days = new QSpinBox(this);
    m_days->setObjectName(QStringLiteral("B_D"));
    // The days are limited to 0..kMaxBasisDays here, and again when a stored value is loaded.
    m_days->setRange(0, sickleave::kMaxBasisDays);
    form->addRow(QStringLiteral("Рабочих дней"), m_days);
    m_pay = moneyBox(this, QStringLiteral("B_S"));
    form->addRow(QStringLiteral("ЗП для больн."), m_pay);
    layout->addLayout(form);
    auto* buttons = new QHBoxLayout;
    m_ok = new QPushButton(QStringLiteral("Сохранить"), this);
    m_ok->setObjectName(QStringLiteral("Btn_Ok"));
    // Neither button is auto-default, so Enter does not press Save or Cancel.
    m_ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setAutoDefault(false);
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, &TF_BolnSum::save);
    connect(cancel, &QPushButton::clicked, this, &TF_BolnSum::cancel);
    EnterMovesFocus::install(this);

    const sickleave::PersonName name = sickleave::readName(dm, month.idn);
    setWindowTitle(sickleave::basisCaption(month.periodText, name.fam, name.ima, name.otch));
    const std::optional<sickleave::BasisRow> row =
        sickleave::readBasis(dm, month.idn, month.year, month.month, month.employer);
    if (row) {
        // A stored day count above 30 shows as 30, and one below 0 shows as 0. The pay comes from
        // proposedPay.
        m_days->setValue(std::clamp(row->days, 0, sickleave::kMaxBasisDays));
        showAmount(m_pay, sickleave::proposedPay(*row));
    } else if (!month.withoutPay || !sickleave::monthHasStore(dm, month.year, month.month, month.employer)) {
        // A month of the years with per-month tables whose table is missing has nowhere to keep
        // a basis: the payroll of the month makes it.
        m_refused = true;
        // Save stays disabled and save() returns at once, so a refused window never writes.
        m_ok->setEnabled(false);
        Dialogs::current().message(kNoMonthRow);
    } else {
        // A new row starts with zero pay and the spin box's 0 days.
        showAmount(m_pay, Money());
    }
    m_days->setFocus();
}

void TF_BolnSum::save() {
    if (m_refused)
        return;
    const MonthWrite written = sickleave::saveBasis(m_dm, m_month.idn, m_month.year, m_month.month, m_month.employer,
                                                    m_days->value(), boxAmount(m_pay));
    // MonthClosed and a failed write both leave m_saved false, and the dialog closes as rejected.
    m_saved = written == MonthWrite::Written;
    if (written == MonthWrite::MonthClosed)
        Dialogs::current().message(sickleave::kBasisMonthClosed);
    // Closed whether the save committed or not; a failure has been shown by the unit of work.
    if (m_saved)
        accept();
    else
        QDialog::reject();
}

void TF_BolnSum::cancel() {
    // Only the Cancel button asks. Esc goes to the overridden reject(), which closes without a
    // question.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?")))
        QDialog::reject();
}
