/*
 * Puts the report's controls on the "Отчет в ПФР" page: a year spin box, a whole-year check box,
 * the period combo, four format radio buttons and an export button whose caption shows the export
 * folder. attachPfrExport creates at most one PfrTab per page, owned by the page as its QObject
 * parent. A click builds a PfrExportRequest from the controls and the session and runs
 * pfr::writePfrExport, with a progress window that opens on the first callback. It then shows
 * either the error with the left-out list or the closing message. Each time the tab is shown, the
 * year follows the session's working year until the spin box is changed.
 */
#include "filing/pfr/pfr_tab.h"

#include "app/TF_PB.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "filing/export_folder.h"
#include "filing/left_out.h"

#include <QDir>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kPage = QStringLiteral("Отчет в ПФР");
// The year the tab shows before a working year is chosen.
constexpr int kDefaultYear = 2014;

} // namespace

void attachPfrExport(PageHost& host) {
    QWidget* page = host.page(kPage);
    // A direct PfrTab child already on the page makes a repeated call do nothing, so the controls
    // are never built twice; a missing page is skipped.
    if (!page || page->findChild<PfrTab*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new PfrTab(host, page);
}

PfrTab::PfrTab(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
    setObjectName(QStringLiteral("PfrTab"));
    auto* panel = new QWidget(page);
    auto* column = new QVBoxLayout(panel);

    auto* yearLine = new QHBoxLayout;
    yearLine->addWidget(new QLabel(QStringLiteral("Год"), panel));
    m_year = new QSpinBox(panel);
    m_year->setObjectName(QStringLiteral("ExportYear"));
    m_year->setRange(2002, 2100);
    // A session year of 0 or less counts as no working year, so the tab then starts at
    // kDefaultYear.
    m_year->setValue(session().year() > 0 ? session().year() : kDefaultYear);
    yearLine->addWidget(m_year);
    m_isYear = new QCheckBox(QStringLiteral("в целом   или за"), panel);
    m_isYear->setObjectName(QStringLiteral("isYear"));
    yearLine->addWidget(m_isYear);
    m_period = new QComboBox(panel);
    m_period->setObjectName(QStringLiteral("Period_export_PFR"));
    for (const pfr::Period& p : pfr::periods())
        m_period->addItem(p.text);
    m_period->setCurrentIndex(0);
    yearLine->addWidget(m_period);
    yearLine->addStretch();
    column->addLayout(yearLine);

    auto* formats = new QGroupBox(QStringLiteral(" в формате "), panel);
    formats->setObjectName(QStringLiteral("Gr_Format"));
    auto* formatColumn = new QVBoxLayout(formats);
    const auto radio = [&](const char* name, pfr::Format f) {
        auto* button = new QRadioButton(pfr::formatCaption(f), formats);
        button->setObjectName(QString::fromLatin1(name));
        formatColumn->addWidget(button);
        return button;
    };
    m_rb4 = radio("RB_4", pfr::Format::Old4);
    m_rb5 = radio("c", pfr::Format::New5);
    m_rb64 = radio("RB_6_4", pfr::Format::Szv64);
    m_rb2014 = radio("RB_from_2014", pfr::Format::From2014);
    // From2014 starts checked; format() also falls back to it when no button is checked.
    m_rb2014->setChecked(true);
    column->addWidget(formats);

    auto* button = new QPushButton(panel);
    button->setObjectName(QStringLiteral("ExportPFR"));
    m_button = button;
    // showFolder writes to m_button, so it must come after the assignment.
    showFolder();
    connect(button, &QPushButton::clicked, this, &PfrTab::ExportPFRClick);
    column->addWidget(button);
    column->addStretch();
    // Reuses the page's existing layout if it has one; otherwise the page gets a new vertical
    // layout holding the panel.
    if (page->layout())
        page->layout()->addWidget(panel);
    else
        (new QVBoxLayout(page))->addWidget(panel);

    // Any change of the spin box marks the year as chosen; followWorkingYear blocks the signal so
    // that its own setValue does not set the flag.
    connect(m_year, &QSpinBox::valueChanged, this, [this] { m_yearChosen = true; });
    // Refreshing when the page becomes current picks up a working year or export folder changed
    // elsewhere while it was hidden.
    if (QTabWidget* tabs = tabsOf(page))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
            if (tabs->currentWidget() == m_page) {
                followWorkingYear();
                showFolder();
            }
        });
}

void PfrTab::followWorkingYear() {
    // The reporting year follows the working year until the clerk chooses another one.
    if (m_yearChosen || session().year() <= 0)
        return;
    // Without the blocker the valueChanged slot would set m_yearChosen, and the year would stop
    // following the session after the first update.
    const QSignalBlocker quiet(m_year);
    m_year->setValue(session().year());
}

void PfrTab::showFolder() {
    // The caption names the folder the tables really go to.
    const QString folder = filing::exportFolder();
    m_button->setText(QStringLiteral("Экспорт -> ") +
                      QDir::toNativeSeparators(QDir(folder).filePath(QStringLiteral("*.dbf"))));
    m_button->setToolTip(folder);
}

// The buttons share one group box and so exclude each other; the checks run in radio order, and
// with none checked the result is From2014.
pfr::Format PfrTab::format() const {
    if (m_rb4->isChecked())
        return pfr::Format::Old4;
    if (m_rb5->isChecked())
        return pfr::Format::New5;
    if (m_rb64->isChecked())
        return pfr::Format::Szv64;
    return pfr::Format::From2014;
}

// The period is found by the combo's text, which was filled from periods(). today keeps its
// default and progress is left for the caller to set.
pfr::PfrExportRequest PfrTab::request() const {
    pfr::PfrExportRequest r;
    r.year = m_year->value();
    r.employer = session().CurrOrg;
    r.period = *pfr::periodOfText(m_period->currentText());
    r.wholeYear = m_isYear->isChecked();
    r.format = format();
    r.exportDir = filing::exportFolder();
    return r;
}

void PfrTab::ExportPFRClick() {
    TDM* dm = m_host.dm();
    // With no data module or no current organisation (CurrOrg 0 or less) the click does nothing.
    if (!dm || session().CurrOrg <= 0)
        return;
    pfr::PfrExportRequest r = request();
    std::unique_ptr<TF_PB> progress;
    // The window opens on the first callback, so a run that never reports progress opens none. The
    // step is total/100 but at least 1, e.g. 250 employees advance two at a time.
    r.progress = [&](int done, int total) {
        if (!progress) {
            progress = std::make_unique<TF_PB>(QStringLiteral(" Длительная операция"), qMax(1, total),
                                               m_host.hostWindow());
            progress->setStep(qMax(1, total / 100));
            progress->show();
        }
        progress->advance(done, QStringLiteral("%1/%2").arg(done).arg(total));
    };
    const pfr::PfrExportResult result = pfr::writePfrExport(*dm, r);
    // Closes the progress window before any message box appears.
    progress.reset();
    if (!result.ok()) {
        // A refused report still names whom it would have left out: their data need mending.
        const QString leftOut = filing::leftOutText(result.leftOut);
        Dialogs::current().message(leftOut.isEmpty() ? result.files.error
                                                     : result.files.error + QStringLiteral("\r\n\r\n") + leftOut);
        return;
    }
    // Four beeps mark a written report; an empty closing message then shows no dialog.
    for (int i = 0; i < 4; ++i)
        QApplication::beep();
    const QString text = pfr::closingMessage(r.format, result);
    if (!text.isEmpty())
        Dialogs::current().message(text);
}
