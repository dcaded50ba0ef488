/*
 * Edits one free-form address line for one person. The constructor reads the stored
 * ADRESSES.AD_PFR value into a line edit. save() trims the text and makes sure the working year's
 * tax-office table exists. It then writes the line to the address record and copies it into that
 * year's tax-office record, both inside one unit of work. A std::exception from any of these steps
 * is logged and reported, and the dialog is accepted either way.
 */
#include "personnel/passport/TF_Adress.h"

#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "personnel/kladr/classifier_lookup.h"
#include "personnel/personnel_store.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TF_Adress::TF_Adress(TDM& dm, int idn, const QString& name, int year, int employer, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idn(idn), m_year(year), m_employer(employer) {
    setObjectName(QStringLiteral("F_Adress"));
    setWindowTitle(QStringLiteral("Строка местожительства для ПФР и ГНИ (адрес для информирования) - "
                                  "заводить по правилам форматирования!!!"));
    auto* column = new QVBoxLayout(this);
    auto* label = new QLabel(name, this);
    label->setObjectName(QStringLiteral("Label1"));
    m_edit = new QLineEdit(this);
    m_edit->setObjectName(QStringLiteral("Edit1"));
    m_edit->setMaxLength(200); // AD_PFR
    m_edit->setMinimumWidth(600);
    // The value is read through the shared Temp query, and Temp is closed right after the read so
    // it is not left open while the dialog runs; surrounding blanks are dropped before the text is
    // shown.
    const fb::Value stored = dm.Temp.scalar(QStringLiteral("select ad_pfr from adresses where idn=?"), {idn});
    dm.Temp.close();
    m_edit->setText(stored.toString().trimmed());
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("Btn_Save"));
    auto* cancel = new QPushButton(QStringLiteral("Отказаться"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    connect(saveButton, &QPushButton::clicked, this, &TF_Adress::save);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(saveButton);
    buttons->addWidget(cancel);
    column->addWidget(label);
    column->addWidget(m_edit);
    column->addLayout(buttons);
    EnterMovesFocus::install(this);
}

void TF_Adress::save() {
    const QString line = m_edit->text().trimmed();
    try {
        // The year's tax-office table is made when missing, as the personnel page's copy does.
        prepareTaxRecords(m_dm, m_year, m_employer);
        // Both writes go through the same unit and use the idn, year and employer given at
        // construction, so the address record and the tax-office copy get the same trimmed line.
        m_dm.runUnit([&](UnitOfWork& unit) {
            kladr::saveAddressLine(unit, m_idn, line);
            copyAddressToTaxRecord(unit, m_idn, m_year, m_employer, line);
        });
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
        Dialogs::current().message(kRollbackMessage);
    }
    // Reached after success and after a caught error alike, so Сохранить always closes the window.
    accept();
}
