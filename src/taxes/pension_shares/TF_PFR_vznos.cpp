/*
 * Implements a dialog for the monthly pension transfers of one employer, with 12 insurance-part
 * boxes and 12 funded-part boxes. m_loadedYear ties the boxes to a year: loadYear sets it on
 * construction and each time the year box is left. save refuses to store under any other year.
 * saveAndReport saves first, then builds a ReportRequest from the two check boxes, opens the saved
 * report and closes the dialog. attachPensionShares opens the dialog modally from the main menu
 * for the session's employer and year.
 */
#include "taxes/pension_shares/TF_PFR_vznos.h"

#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "taxes/pension_shares/pension_shares_report.h"
#include "taxes/pension_shares/pension_shares_store.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// This text is the tooltip of both check boxes.
const QString kHint = QStringLiteral("Перечисленные суммы разносятся только работабающим в данном месяце");

// The array is indexed by month minus one.
const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

} // namespace

TF_PFR_vznos::TF_PFR_vznos(TDM& dm, int employer, int workingYear, const QString& formsDir, const QString& outDir,
                           QWidget* parent)
    : QDialog(parent), m_dm(dm), m_employer(employer), m_formsDir(formsDir), m_outDir(outDir) {
    setObjectName(QStringLiteral("TF_PFR_vznos"));
    setWindowTitle(QStringLiteral("  Распределение взносов в ПФР по лицевым счетам пропорционально ЗП"));
    auto* layout = new QVBoxLayout(this);

    auto* yearLine = new QHBoxLayout;
    yearLine->addWidget(new QLabel(QStringLiteral("Перечислено за"), this));
    m_god = new QLineEdit(QString::number(workingYear), this);
    m_god->setObjectName(QStringLiteral("God"));
    // A partly typed year such as "20" is outside 1990 to 2100, so it is not acceptable input, and
    // loadYear treats it as no year.
    m_god->setValidator(new QIntValidator(1990, 2100, m_god));
    m_god->setMaxLength(4);
    // The box is five digit widths wide plus 12 pixels.
    m_god->setFixedWidth(m_god->fontMetrics().horizontalAdvance(QStringLiteral("00000")) + 12);
    yearLine->addWidget(m_god);
    yearLine->addWidget(new QLabel(QStringLiteral("год"), this));
    yearLine->addStretch();
    layout->addLayout(yearLine);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Страховая часть"), this), 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Накопительная часть"), this), 0, 2);
    for (int m = 1; m <= 12; ++m) {
        grid->addWidget(new QLabel(QString::fromUtf8(kMonths[m - 1]), this), m, 0);
        // Boxes are named S1 to S12 for the insurance part (column 1) and N1 to N12 for the funded
        // part (column 2). Index m - 1 puts January first, matching YearTransfers.
        m_s[size_t(m - 1)] = moneyBox(this, QStringLiteral("S%1").arg(m));
        m_n[size_t(m - 1)] = moneyBox(this, QStringLiteral("N%1").arg(m));
        grid->addWidget(m_s[size_t(m - 1)], m, 1);
        grid->addWidget(m_n[size_t(m - 1)], m, 2);
    }
    layout->addLayout(grid);

    m_check1 = new QCheckBox(QStringLiteral(" Начислено = уплачено"), this);
    m_check1->setObjectName(QStringLiteral("Check1"));
    m_check1->setToolTip(kHint);
    m_check2 = new QCheckBox(QStringLiteral(" Только то, что начислено"), this);
    m_check2->setObjectName(QStringLiteral("Check2"));
    m_check2->setToolTip(kHint);
    layout->addWidget(m_check1);
    layout->addWidget(m_check2);

    auto* buttons = new QHBoxLayout;
    m_btEnd = new QPushButton(QStringLiteral("Сохранить и рассчитать"), this);
    m_btEnd->setObjectName(QStringLiteral("Bt_End"));
    m_save = new QPushButton(QStringLiteral("Сохранить и выйти"), this);
    m_save->setObjectName(QStringLiteral("Save"));
    m_btCancel = new QPushButton(QStringLiteral("Выйти без сохранения"), this);
    m_btCancel->setObjectName(QStringLiteral("Bt_Cancel"));
    for (QPushButton* b : {m_btEnd, m_save, m_btCancel}) {
        // None of the buttons becomes the dialog's default, so Enter in a box presses no button.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout->addLayout(buttons);

    connect(m_god, &QLineEdit::editingFinished, this, &TF_PFR_vznos::loadYear);
    connect(m_btEnd, &QPushButton::clicked, this, &TF_PFR_vznos::saveAndReport);
    connect(m_save, &QPushButton::clicked, this, &TF_PFR_vznos::saveAndClose);
    // This button rejects at once; only Esc asks for confirmation first.
    connect(m_btCancel, &QPushButton::clicked, this, [this] { QDialog::reject(); });
    EnterMovesFocus::install(this);

    // m_loadedYear starts at 0, so a working year from 1990 to 2100 is read here. Any other
    // working year leaves every box empty and the year at 0.
    loadYear();
}

void TF_PFR_vznos::loadYear() {
    // Only a whole year is read: "20", typed on the way to "2012", stands for no year at all.
    const int year = m_god->hasAcceptableInput() ? m_god->text().trimmed().toInt() : 0;
    // editingFinished also fires when the text is unchanged. Returning here keeps the sums typed
    // since the last load. Year 0 never returns here, so it always clears the boxes.
    if (year == m_loadedYear && year != 0)
        return;
    // Every box is cleared first: a month the new year has no row for must not keep the sums of
    // the year shown before.
    for (size_t i = 0; i < 12; ++i) {
        showAmount(m_s[i], Money());
        showAmount(m_n[i], Money());
    }
    // The year is recorded before the read, so after a failed read the boxes stay at zero under
    // the new year.
    m_loadedYear = year;
    if (year == 0)
        return;
    try {
        const pfrshares::YearTransfers t = pfrshares::readTransfers(m_dm, year, m_employer);
        for (size_t i = 0; i < 12; ++i) {
            showAmount(m_s[i], t[i].str);
            showAmount(m_n[i], t[i].nak);
        }
    } catch (const fb::DbError& e) {
        showReadFailure(QStringLiteral("перечисленные суммы"), e);
    }
}

pfrshares::YearTransfers TF_PFR_vznos::boxes() const {
    pfrshares::YearTransfers t{};
    // All 24 boxes are read back, January first, insurance part in str and funded part in nak.
    for (size_t i = 0; i < 12; ++i)
        t[i] = {boxAmount(m_s[i]), boxAmount(m_n[i])};
    return t;
}

bool TF_PFR_vznos::save() {
    // The sums shown belong to the year last loaded; a year typed but not yet left is loaded
    // first, so that nothing is stored under a year it was not read for.
    if ((m_god->hasAcceptableInput() ? m_god->text().trimmed().toInt() : 0) != m_loadedYear) {
        loadYear();
        return false;
    }
    if (m_loadedYear == 0) {
        Dialogs::current().message(QStringLiteral("Укажите год."));
        m_god->setFocus();
        return false;
    }
    // The result is saveTransfers' own, so a failed store keeps the dialog open and stops the
    // report.
    return pfrshares::saveTransfers(m_dm, m_loadedYear, m_employer, boxes());
}

void TF_PFR_vznos::saveAndClose() {
    if (save())
        accept();
}

void TF_PFR_vznos::saveAndReport() {
    if (!save())
        return;
    // The report reads the sums just stored, not the boxes.
    pfrshares::ReportRequest r;
    r.year = m_loadedYear;
    r.employer = m_employer;
    r.paidInAutumnOnly = m_check1->isChecked();
    r.accruedAmounts = m_check2->isChecked();
    r.formsDir = m_formsDir;
    r.outDir = m_outDir;
    const ReportResult result = pfrshares::writeReport(m_dm, r);
    // On failure the error is shown and the dialog stays open with the sums already saved.
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    // Only the first of the returned paths is shown and opened.
    Dialogs::current().message(QStringLiteral("Документ сохранён в \r\n") + result.paths.first());
    openSavedForm(result.paths.first());
    accept();
}

void TF_PFR_vznos::keyPressEvent(QKeyEvent* event) {
    // Every key except Esc gets the default dialog handling.
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?")))
        reject();
}

// Nothing is connected when the host has no such menu item.
void attachPensionShares(PageHost& host) {
    QAction* item = host.menuAction(QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам"));
    if (!item)
        return;
    // The lambda keeps a reference to host, so the host must outlive the menu action.
    QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] {
        TDM* dm = host.dm();
        const Session& s = session();
        // Without an open database or a chosen employer, the menu item does nothing.
        if (!dm || !dm->Database.isOpen() || s.CurrOrg <= 0)
            return;
        // The session's year and employer are read at each click, not when the item is attached.
        // The dialog lives on the stack for the duration of exec.
        TF_PFR_vznos window(*dm, s.CurrOrg, s.year(), s.FormsDir,
                            formsFolder(FormsRoot::Local),
                            host.hostWindow());
        window.exec();
    });
}
