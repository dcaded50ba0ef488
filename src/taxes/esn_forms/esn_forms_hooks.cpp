/*
 * Wires the two printed social-tax commands into the main window. attachEsnForms registers the
 * card window and adds the advance-payments button to the page "Суммы ЕСН". Each command needs a
 * data module with an open database and a chosen employer. It copies the working year, month and
 * employer from the session into a request and hands that to the form writer. A writer error is
 * shown as a message and ends the command; on success the saved form is opened.
 */
#include "taxes/esn_forms/esn_forms_hooks.h"

#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "core/session.h"
#include "data/TDM.h"
#include "taxes/esn_forms/esn_advance_form.h"
#include "taxes/esn_forms/esn_card_form.h"
#include "taxes/esn_forms/esn_forms.h"

#include <QLayout>
#include <QPushButton>
#include <QWidget>

namespace {

const QString kEsnPage = QStringLiteral("Суммы ЕСН");

// Gives null unless the host has a data module, its database is open and an employer is chosen
// (CurrOrg > 0); both commands end without a word on null.
TDM* openDm(PageHost& host) {
    TDM* dm = host.dm();
    return dm && dm->Database.isOpen() && session().CurrOrg > 0 ? dm : nullptr;
}

// "FormsLocal" or "Forms": the folder of saved forms or the shared forms folder.
QString setting(const QString& name) {
    // Only the exact name "FormsLocal" picks the local folder; any other name gives the shared
    // one.
    return formsFolder(name == u"FormsLocal" ? FormsRoot::Local : FormsRoot::Shared);
}

} // namespace

void printEsnCard(PageHost& host, int idn) {
    TDM* dm = openDm(host);
    if (!dm || idn <= 0)
        return;
    if (!Dialogs::current().confirm(QStringLiteral("Распечатать Индивидуальную карточку ЕСН?")))
        return;
    // The card runs up to the working month: without one there is nothing to print.
    const Session& s = session();
    // The month check comes after the question, so the user answers it even when no working month
    // is chosen.
    if (s.CurrMonth <= 0) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    esnforms::CardRequest r;
    r.idn = idn;
    r.year = s.year();
    r.month = s.CurrMonth;
    r.employer = s.CurrOrg;
    r.formsDir = s.FormsDir;
    // The card is saved into the local folder; the saved-message call gets both the local and the
    // shared folder.
    r.outDir = setting(QStringLiteral("FormsLocal"));
    const ReportResult result = esnforms::writeCard(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    Dialogs::current().message(esnforms::cardSavedMessage(result.paths.first(), r.outDir, setting(QStringLiteral("Forms"))));
    openSavedForm(result.paths.first());
}

void printAdvancePayments(PageHost& host) {
    TDM* dm = openDm(host);
    if (!dm)
        return;
    const std::optional<QString> answer = Dialogs::current().input(
        QStringLiteral("Расчет авансовых платежей"), QStringLiteral("Введите номер квартала для расчета платежей"),
        QStringLiteral("1"));
    if (!answer)
        return;
    // The panel text is set before the quarter is checked, so it is already shown when the quarter
    // is refused.
    host.setPanel(2, QStringLiteral("Инициализация переменных..."));
    const std::optional<int> quarter = esnforms::parseQuarter(*answer);
    if (!quarter) {
        Dialogs::current().message(esnforms::kWrongQuarter);
        return;
    }
    const Session& s = session();
    esnforms::AdvanceRequest r;
    r.year = s.year();
    r.quarter = *quarter;
    r.employer = s.CurrOrg;
    r.formsDir = s.FormsDir;
    // Unlike the card, the advance form is saved straight into the shared forms folder.
    r.outDir = setting(QStringLiteral("Forms"));
    // The writer calls this with each stage's text. repaint draws the panel at once rather than
    // waiting for the event loop. The lambda holds host by reference, so host must outlive the
    // call.
    r.stage = [&host](const QString& text) {
        host.setPanel(2, text);
        if (QWidget* w = host.hostWindow())
            w->repaint();
    };
    const ReportResult result = esnforms::writeAdvance(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    openSavedForm(result.paths.first());
}

void attachEsnForms(PageHost& host) {
    // Both lambdas here hold host by reference: host must outlive the registered window and the
    // button.
    host.registerWindow(QStringLiteral("Инд. карта ЕСН"), [&host](int idn) { printEsnCard(host, idn); });
    QWidget* page = host.page(kEsnPage);
    // Without the page or its layout, only the card window is registered and no button is added.
    if (!page || !page->layout())
        return;
    auto* button = new QPushButton(QStringLiteral("  Расчет авансовых платежей по страховым взносам"), page);
    button->setObjectName(QStringLiteral("Btn_AvansPlat"));
    page->layout()->addWidget(button);
    // The page is the connection's context, so the connection ends when the page is destroyed.
    QObject::connect(button, &QPushButton::clicked, page, [&host] { printAdvancePayments(host); });
}
