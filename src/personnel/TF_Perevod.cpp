/*
 * Dialog that shows and sets, for one person and the session's working year, the months worked for
 * each employer. The employer list is read on the first show, and the first employer's months are
 * filled before the list's change signal is connected. From then on, each choice of employer reads
 * that employer's months into the twelve boxes. Apply writes only the chosen employer's flags in
 * one unit and closes.
 */
#include "personnel/TF_Perevod.h"

#include "app/enter_moves_focus.h"
#include "core/session.h"
#include "app/signin/employer_store.h"
#include "data/TDM.h"
#include "personnel/employee_card.h"
#include "personnel/failure_report.h"
#include "personnel/transfer_store.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// Check box captions, January first; index m stands for month m + 1.
const char* const kMonths[12] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                 "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

} // namespace

TF_Perevod::TF_Perevod(TDM& dm, int idn, const QString& fio, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idn(idn), m_fio(new QLabel(fio, this)), m_org(new QComboBox(this)) {
    setObjectName(QStringLiteral("F_Perevod"));
    setWindowTitle(QStringLiteral("  Переводы:"));
    m_fio->setObjectName(QStringLiteral("FIO"));
    QFont bold = m_fio->font();
    bold.setBold(true);
    m_fio->setFont(bold);
    m_org->setObjectName(QStringLiteral("Org"));

    auto* months = new QGridLayout;
    for (int m = 0; m < 12; ++m) {
        m_months[size_t(m)] = new QCheckBox(QString::fromUtf8(kMonths[m]), this);
        m_months[size_t(m)]->setObjectName(QStringLiteral("M%1").arg(m + 1));
        // Month index m goes to row m % 6 and column m / 6, so January to June fill the first
        // column and July to December the second. September (m = 8) lands in row 2, column 1.
        months->addWidget(m_months[size_t(m)], m % 6, m / 6);
    }
    m_ok = new QPushButton(QStringLiteral(" Применить"), this);
    m_ok->setObjectName(QStringLiteral("Btn_Ok"));
    m_ok->setAutoDefault(false);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, &TF_Perevod::apply);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fio);
    layout->addWidget(new QLabel(QStringLiteral("работает в"), this));
    layout->addWidget(m_org);
    layout->addWidget(new QLabel(QStringLiteral("следующие месяцы:"), this));
    layout->addLayout(months);
    layout->addLayout(buttons);
    EnterMovesFocus::install(this);
}

void TF_Perevod::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // A spontaneous show, such as the window coming back from the system, or any show after the
    // first, does not reload the list.
    if (event->spontaneous() || m_activated)
        return;
    m_activated = true;
    activate();
}

void TF_Perevod::activate() {
    try {
        // A failed read is reported and leaves the list empty, so no employer is chosen and no
        // months are read.
        m_org->addItems(employerShortNames(m_dm));
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("Не удалось прочитать список работодателей."), e);
    }
    if (m_org->count() > 0)
        chooseEmployer(1);
    // Connected after filling, so that the first employer's months are read once.
    connect(m_org, &QComboBox::currentIndexChanged, this, [this](int index) { chooseEmployer(index + 1); });
    m_org->setFocus();
}

void TF_Perevod::chooseEmployer(int number) {
    {
        // The signals are blocked so that setting the index here does not fire currentIndexChanged
        // and call this method again.
        const QSignalBlocker quiet(m_org);
        m_org->setCurrentIndex(number - 1);
    }
    QString months;
    try {
        // On a failed read the months text stays empty, and every box is shown unchecked.
        months = worksInMonths(m_dm, m_idn, session().year(), number);
    } catch (const std::exception& e) {
        reportFailure(QStringLiteral("Не удалось прочитать месяцы работы у работодателя."), e);
    }
    for (int m = 1; m <= 12; ++m)
        m_months[size_t(m - 1)]->setChecked(monthFlagged(months, m));
}

void TF_Perevod::apply() {
    std::array<bool, 12> checked{};
    for (size_t m = 0; m < 12; ++m)
        checked[m] = m_months[m]->isChecked();
    // An empty list gives index -1 and so employer 0. Nothing is written, yet the dialog still
    // closes.
    const int employer = m_org->currentIndex() + 1;
    if (employer >= 1)
        m_dm.runUnit([&](UnitOfWork& unit) {
            setWorksInMonths(unit, m_idn, session().year(), employer, monthFlagsOf(checked));
        });
    accept();
}
