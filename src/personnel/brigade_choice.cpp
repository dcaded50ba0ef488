/*
 * Lets the user pick one of an employer's brigades and returns its IDN. Each list item carries its
 * brigade's IDN as user data, and chosen reads it from the current item. choose runs a chooser
 * installed through setBrigadeChooser if one is set, and otherwise runs this dialog modally.
 */
#include "personnel/brigade_choice.h"

#include "personnel/failure_report.h"
#include "personnel/personnel_store.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

BrigadeChoice::BrigadeChoice(TDM& dm, int employer, QWidget* parent)
    : QDialog(parent), m_list(new QListWidget(this)) {
    setObjectName(QStringLiteral("F_BrigChoice"));
    setWindowTitle(QStringLiteral(" Бригады"));
    m_list->setObjectName(QStringLiteral("Brigades"));
    try {
        for (const Brigade& b : employerBrigades(dm, employer)) {
            auto* item = new QListWidgetItem(QStringLiteral("%1. %2").arg(b.nomer).arg(b.naim), m_list);
            item->setData(Qt::UserRole, b.idn);
        }
    } catch (const std::exception& e) {
        // A failed read is reported and leaves the list empty, so the dialog still opens but can
        // yield no choice.
        reportFailure(QStringLiteral("Не удалось прочитать список бригад."), e);
    }
    // Preselecting the first row lets Выбрать accept at once; an empty list has no current item,
    // which chosen turns into nullopt.
    if (m_list->count() > 0)
        m_list->setCurrentRow(0);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Выбрать"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_list, &QListWidget::itemActivated, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_list);
    layout->addWidget(buttons);
    resize(360, 320);
}

std::optional<int> BrigadeChoice::chosen() const {
    const QListWidgetItem* item = m_list->currentItem();
    if (!item)
        return std::nullopt;
    return item->data(Qt::UserRole).toInt();
}

namespace {
BrigadeChooser& installedChooser() {
    static BrigadeChooser chooser;
    return chooser;
}
} // namespace

BrigadeChooser setBrigadeChooser(BrigadeChooser chooser) {
    // The old chooser is moved out before the new one goes in, so the caller gets back what was
    // installed and can restore it.
    BrigadeChooser previous = std::move(installedChooser());
    installedChooser() = std::move(chooser);
    return previous;
}

std::optional<int> BrigadeChoice::choose(TDM& dm, int employer, QWidget* parent) {
    // An empty std::function tests false, so installing an empty chooser brings back the built-in
    // dialog.
    if (installedChooser())
        return installedChooser()(dm, employer, parent);
    BrigadeChoice dialog(dm, employer, parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosen();
}
