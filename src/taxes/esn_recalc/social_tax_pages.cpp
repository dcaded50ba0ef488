/*
 * Wires the social-tax features into the main window. attachSocialTax registers the health-care
 * card by name and hooks two service-menu items; when the page "Суммы ЕСН" exists, it also hooks
 * that page's tab change and print button. Each handler reads the working period and employer from
 * session() at the moment it runs. The recalculation hands its work to esnrecalc::recalculateMonth
 * and only reports the outcome.
 */
#include "taxes/esn_recalc/social_tax_pages.h"

#include "app/TF_PB.h"
#include "app/browse_query.h"
#include "app/page_helpers.h"
#include "app/open_saved_form.h"
#include "app/page_host.h"
#include "core/forms_folder.h"
#include "data/fb/db_error.h"
#include "reports/template_paths.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/working_period.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/TF_Esn_zdrav.h"
#include "taxes/esn_recalc/esn_page_rates.h"
#include "taxes/esn_recalc/esn_recalc.h"
#include "taxes/esn_recalc/esn_summary_form.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QProgressBar>
#include <QTabWidget>

namespace {

const QString kEsnClosed = QStringLiteral("ЕСН этого месяца закрыт для редактирования. Пересчет не выполнен.");

void openHealthCareCard(PageHost& host, int idn) {
    TDM* dm = host.dm();
    if (!dm)
        return;
    BrowseQuery& personal = host.Personal();
    // The name is built from the current row of the payroll list, with each part trimmed.
    const auto text = [&](const char* column) { return personal.field(QString::fromLatin1(column)).toString().trimmed(); };
    const TF_Esn2::Employee employee{idn, text("FAM") + u' ' + text("IMA") + u' ' + text("OTCH"),
                                     employeeForRates(personal)};
    bool saved = false;
    {
        TF_Esn_zdrav card(*dm, employee, host.panel(0), host.hostWindow());
        saved = card.exec() == QDialog::Accepted;
    }
    // The months' totals beside the list come from the rows the card writes.
    if (saved)
        host.RefreshPersonal();
}

// "Пересчет ЕСН": the working month of the chosen employer, after the question.
void recalculateWorkingMonth(PageHost& host) {
    TDM* dm = host.dm();
    if (!dm || !dm->Database.isOpen())
        return;
    const Session& s = session();
    // A month below 1 means none is chosen, so the clerk is asked to choose one and nothing runs.
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    const esnrecalc::Request request{s.year(), s.CurrMonth, s.CurrOrg};
    if (!Dialogs::current().confirm(esnrecalc::confirmationText(request.year, request.month)))
        return;
    esnrecalc::Result result;
    {
        TF_PB progress(QStringLiteral(" Длительная операция"), 0, host.hostWindow());
        progress.setStep(50);
        progress.show();
        result = esnrecalc::recalculateMonth(*dm, request, [&](int done, int total) {
            // The maximum is set on each call from the total the recalculation passes, so the bar
            // needs no count beforehand.
            progress.PB()->setMaximum(total);
            progress.advance(done, QStringLiteral("%1/%2").arg(done).arg(total));
        });
    }
    // dm->Temp is closed whatever the outcome.
    dm->Temp.close();
    switch (result.status) {
    // Only a finished run refreshes the list. Every other status leaves the rows as they were, so
    // the list is not read again.
    case esnrecalc::Result::Status::Done:
        host.RefreshPersonal(); // the list shows the month's contributions
        Dialogs::current().message(QStringLiteral("Пересчет ЕСН за ") + monthName(request.month) + u' ' +
                                   QString::number(request.year) + QStringLiteral(" года выполнен: пересчитано записей - ") +
                                   QString::number(result.rows) + u'.');
        return;
    case esnrecalc::Result::Status::MonthClosed:
        Dialogs::current().message(kEsnClosed);
        return;
    case esnrecalc::Result::Status::MissingRates:
        Dialogs::current().message(result.message);
        return;
    case esnrecalc::Result::Status::Failed:
        // The unit wrote the failure to the error log; the clerk sees the rollback.
        Dialogs::current().message(kRollbackMessage);
        return;
    }
}

// "Ручная корректировка сумм процентов (упрощенка и т.п.)": the employee chosen in the list of
// the payroll page, or of the personnel page when that one is in front, becomes the current one.
void chooseEmployeeForCorrection(PageHost& host) {
    QWidget* personnel = host.page(QStringLiteral("Отдел кадров"));
    QTabWidget* tabs = personnel ? tabsOf(personnel) : nullptr;
    // The personnel list is used only when the personnel page is the current tab of its tab
    // widget. In every other case, including a host without that page, the payroll list is taken.
    BrowseQuery& list = tabs && tabs->currentWidget() == personnel ? host.Kadry() : host.Personal();
    if (list.rowCount() == 0) {
        Dialogs::current().message(QStringLiteral("Список работников пуст: выбрать для корректировки некого."));
        return;
    }
    // The choice is kept in the session's CurrEmployee, taken from the IDN of the list's current
    // row.
    session().CurrEmployee = int(list.field(QStringLiteral("IDN")).toInt());
    QStringList name;
    for (const char* part : {"FAM", "IMA", "OTCH"})
        name << list.field(QString::fromLatin1(part)).toString().trimmed();
    Dialogs::current().message(QStringLiteral("Для ручной корректировки выбран работник: ") + name.join(u' ').trimmed() +
                               QStringLiteral(" (идн. ") + QString::number(session().CurrEmployee) + QStringLiteral(")."));
}

const QString kEsnPage = QStringLiteral("Суммы ЕСН");

// The page shown: the working year's rates in its captions.
void showPageRates(PageHost& host, QWidget* page) {
    TDM* dm = host.dm();
    if (!dm || !dm->Database.isOpen())
        return;
    const int year = session().year();
    std::optional<esnrecalc::PageRateCaptions> captions;
    try {
        // After a database error is shown, the page is not touched at all, the Komp hint included.
        captions = esnrecalc::readPageRateCaptions(*dm, year, session().Org.typeNalog);
    } catch (const fb::DbError& e) {
        showReadFailure(QStringLiteral("ставки взносов"), e);
        return;
    }
    // The Komp tooltip is set before the check below, so it appears even in a year without rates.
    if (const std::optional<QString> hint = esnrecalc::compensationHint(year))
        if (auto* komp = page->findChild<QLineEdit*>(QStringLiteral("Komp")))
            komp->setToolTip(*hint);
    if (!captions) // a year without rates: the captions keep their texts
        return;
    const std::pair<const char*, const QString*> labels[] = {
        {"LabOldMan", &captions->LabOldMan}, {"Lab_S_1", &captions->Lab_S_1},     {"Lab_N_1", &captions->Lab_N_1},
        {"Lab_S_2", &captions->Lab_S_2},     {"Lab_N_2", &captions->Lab_N_2},     {"Lab_FCC", &captions->Lab_FCC},
        {"Lab_FFOMC", &captions->Lab_FFOMC}, {"Lab_TFOMC", &captions->Lab_TFOMC}, {"Lab_FedB", &captions->Lab_FedB},
        {"Lab_FCC_NP", &captions->Lab_FCC_NP}, {"Lab_OMC", &captions->Lab_OMC}};
    for (const auto& [name, text] : labels)
        if (auto* label = page->findChild<QLabel*>(QString::fromLatin1(name)); label && !text->isEmpty())
            label->setText(*text);
    // The third age group's labels and boxes only in a year that has one.
    for (const char* name : {"Lab_S_2", "Lab_N_2", "s11", "nak3"})
        if (auto* w = page->findChild<QWidget*>(QString::fromLatin1(name)))
            w->setVisible(captions->thirdGroup);
    // Labels tied to s11 or nak3 through a buddy are hidden along with them, even when the labels
    // have no name of their own.
    for (QLabel* label : page->findChildren<QLabel*>())
        if (label->buddy() && (label->buddy()->objectName() == u"s11" || label->buddy()->objectName() == u"nak3"))
            label->setVisible(captions->thirdGroup);
}

// "  Суммы с этой страницы": the totals the page shows, into the summary form.
void printPageTotals(QWidget* page) {
    const Session& s = session();
    esnrecalc::SummaryRequest r;
    if (auto* period = page->findChild<QComboBox*>(QStringLiteral("ComboPer")))
        r.periodText = period->currentText();
    r.year = s.year();
    r.employer = s.CurrOrg;
    // Every named edit box becomes an entry keyed by its object name. Only the names that
    // kSummaryCells lists reach the sheet.
    for (QLineEdit* box : page->findChildren<QLineEdit*>())
        if (!box->objectName().isEmpty())
            r.boxes.insert(box->objectName(), Money::fromText(box->text()));
    r.templatePath = findTemplate(s.FormsDir, esnrecalc::kSummaryTemplate);
    r.outDir = formsFolder(FormsRoot::Local);
    const ReportResult result = esnrecalc::writeSummaryForm(r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    // Nothing is said: the form opens in the spreadsheet program, as it always did.
    openSavedForm(result.paths.first());
}

} // namespace

void attachSocialTax(PageHost& host) {
    host.registerWindow(QStringLiteral("Суммы ЕСН (здравоохранение)"),
                        [&host](int idn) { openHealthCareCard(host, idn); });
    if (QAction* item = host.menuAction(QStringLiteral("Пересчет ЕСН"))) {
        item->setToolTip(QStringLiteral("Осторожно!"));
        item->setStatusTip(item->toolTip());
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { recalculateWorkingMonth(host); });
    }
    if (QAction* item = host.menuAction(QStringLiteral("Ручная корректировка сумм процентов (упрощенка и т.п.)")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(),
                         [&host] { chooseEmployeeForCorrection(host); });
    QWidget* page = host.page(kEsnPage);
    // Without the page, the menu items stay hooked, but the rate captions and the print button are
    // not.
    if (!page)
        return;
    if (QTabWidget* tabs = tabsOf(page))
        QObject::connect(tabs, &QTabWidget::currentChanged, page, [&host, page, tabs] {
            if (tabs->currentWidget() == page)
                showPageRates(host, page);
        });
    if (auto* print = page->findChild<QPushButton*>(QStringLiteral("Btn_SumPage")))
        QObject::connect(print, &QPushButton::clicked, page, [page] { printPageTotals(page); });
}
