/*
 * Wires the income-tax reports into a PageHost and runs them from the UI. attachNdflReports
 * registers the 2003 register and two window handlers that both call printCertificate with
 * different forms, puts an F9 key filter on the card page's grid, and adds one NdflTab to the
 * report page. NdflTab's button reads the inspection code, builds an export request from the
 * session, shows a progress window only once the export reports progress, and then shows the
 * result or the people left out. printCertificate writes one employee's form and opens the saved
 * file.
 */
#include "filing/ndfl/ndfl_tab.h"

#include "app/TF_PB.h"
#include "app/browse_query.h"
#include "app/open_saved_form.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "filing/export_folder.h"
#include "filing/left_out.h"
#include "filing/ndfl/ndfl_certificate.h"
#include "filing/ndfl/ndfl_export.h"
#include "filing/ndfl/ndfl_register2003.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {

const QString kPage = QStringLiteral("Отчет в ГНИ");
const QString kCardPage = QStringLiteral("Форма 1-НДФЛ");
const QString kDefaultInspection = QStringLiteral("3711");

} // namespace

void attachNdflReports(PageHost& host) {
    ndfl::attachRegister2003(host);
    // The handlers capture host by reference, so the host must outlive its registered windows.
    host.registerWindow(QString::fromUtf8(kCertificateWindow), [&host](int idn) { printCertificate(host, idn); });
    host.registerWindow(QString::fromUtf8(kTaxCardWindow),
                        [&host](int idn) { printCertificate(host, idn, ndfl::PersonForm::TaxCard1); });
    // Checking for an existing NdflCardKeys on the grid keeps repeated attach calls from stacking
    // a second filter on the same grid.
    if (QWidget* cards = host.page(kCardPage))
        if (auto* grid = cards->findChild<QAbstractItemView*>(QStringLiteral("DBGrid12")))
            if (!grid->findChild<NdflCardKeys*>(QString(), Qt::FindDirectChildrenOnly))
                new NdflCardKeys(host, grid);
    QWidget* page = host.page(kPage);
    // Without the report page nothing is added; an NdflTab already there makes the call a no-op,
    // so attaching twice is harmless.
    if (!page || page->findChild<NdflTab*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new NdflTab(host, page);
}

// Parented to the page, the tab is deleted with it; m_page is a QPointer, so it reads null once
// the page is gone.
NdflTab::NdflTab(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
    setObjectName(QStringLiteral("NdflTab"));
    auto* panel = new QWidget(page);
    auto* line = new QHBoxLayout(panel);
    line->addWidget(new QLabel(QStringLiteral("Код налоговой инспекции-получателя:"), panel));
    m_inspection = new QLineEdit(kDefaultInspection, panel);
    m_inspection->setObjectName(QStringLiteral("Kod_GNI"));
    m_inspection->setMaxLength(4);
    line->addWidget(m_inspection);
    auto* button = new QPushButton(QStringLiteral("Экспорт в \"Налогоплательщик ЮЛ\""), panel);
    button->setObjectName(QStringLiteral("Button2"));
    button->setToolTip(filing::exportFolder());
    connect(button, &QPushButton::clicked, this, &NdflTab::Button2Click);
    line->addWidget(button);
    line->addStretch();
    // Reuses the page's layout when it has one, else gives the page a vertical layout holding only
    // this panel.
    if (page->layout())
        page->layout()->addWidget(panel);
    else
        (new QVBoxLayout(page))->addWidget(panel);
}

void NdflTab::Button2Click() {
    TDM* dm = m_host.dm();
    // No data module or no current employer (CurrOrg <= 0) makes the click do nothing, with no
    // message.
    if (!dm || session().CurrOrg <= 0)
        return;
    const QString inspection = m_inspection->text().trimmed();
    if (!ndfl::validInspectionCode(inspection)) {
        Dialogs::current().message(QStringLiteral("Код налоговой инспекции - четыре цифры."));
        m_inspection->setFocus();
        return;
    }
    ndfl::NdflExportRequest r;
    r.year = session().year();
    r.employer = session().CurrOrg;
    r.layout = ndfl::layoutOfYear(r.year);
    r.exportDir = filing::exportFolder();
    r.inspection = inspection;
    r.ownTown = ndfl::ownTownSetting();
    r.announce = [](int count) { Dialogs::current().message(ndfl::countMessage(count)); };
    // The progress window is made on the first callback, so a run that never reports progress
    // shows none; total is clamped to at least 1 and the step to total/100 but at least 1, e.g.
    // 250 → step 2, 40 → step 1.
    std::unique_ptr<TF_PB> progress;
    r.progress = [&](int done, int total) {
        if (!progress) {
            progress = std::make_unique<TF_PB>(QStringLiteral(" Длительная операция"), qMax(1, total),
                                               m_host.hostWindow());
            progress->setStep(qMax(1, total / 100));
            progress->show();
        }
        progress->advance(done, QStringLiteral("%1/%2").arg(done).arg(total));
    };
    const ndfl::NdflExportResult result = ndfl::writeNdflExport(*dm, r);
    // Closes the progress window before any message box is shown.
    progress.reset();
    if (!result.ok()) {
        const QString leftOut = filing::leftOutText(result.leftOut);
        // Without left-out people only the error is shown; otherwise the error, a blank line, then
        // the left-out list.
        Dialogs::current().message(leftOut.isEmpty() ? result.files.error
                                                     : result.files.error + QStringLiteral("\r\n\r\n") + leftOut);
    } else {
        Dialogs::current().message(ndfl::closingMessage(result));
    }
    // Returns focus to the grid DBGrid3 if the page still exists.
    if (m_page)
        if (auto* grid = m_page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid3")))
            grid->setFocus();
}

NdflCardKeys::NdflCardKeys(PageHost& host, QWidget* grid) : QObject(grid), m_host(host) {
    grid->installEventFilter(this);
}

bool NdflCardKeys::eventFilter(QObject* watched, QEvent* event) {
    // Every event but an F9 key press is passed on; F9 is consumed even when the question is
    // declined.
    if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F9)
        return QObject::eventFilter(watched, event);
    BrowseQuery& personal = m_host.Personal();
    // With Personal closed or empty the id is 0; the question is still asked, but printCertificate
    // then returns without doing anything.
    const int idn = personal.isOpen() && personal.rowCount() > 0 ? int(personal.field(QStringLiteral("IDN")).toInt()) : 0;
    if (Dialogs::current().confirm(QStringLiteral("Распечатать Форму 1-НДФЛ?")))
        printCertificate(m_host, idn, ndfl::PersonForm::TaxCard1);
    return true;
}

QString printCertificate(PageHost& host, int idn, ndfl::PersonForm form) {
    TDM* dm = host.dm();
    const Session& s = session();
    // Missing data module, no employer or no employee id returns an empty path with no message.
    if (!dm || s.CurrOrg <= 0 || idn <= 0)
        return {};
    ndfl::CertificateRequest r;
    r.form = form;
    r.year = s.year();
    r.month = s.CurrMonth;
    r.employer = s.CurrOrg;
    r.idn = idn;
    r.formsDir = s.FormsDir;
    const ReportResult result = ndfl::writeCertificates(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return {};
    }
    // The first saved path is used three times: for the message, for opening, and as the return
    // value.
    Dialogs::current().message(ndfl::certificateSavedMessage(result.paths.first(), form));
    openSavedForm(result.paths.first());
    return result.paths.first();
}
