#include "taxes/esn_recalc/social_tax_pages.h"

#include "app/TF_PB.h"
#include "app/browse_query.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/TF_Esn_zdrav.h"
#include "taxes/esn_recalc/esn_recalc.h"

#include <QAction>
#include <QProgressBar>
#include <QTabWidget>

namespace {

const QString kEsnClosed = QStringLiteral("ЕСН этого месяца закрыт для редактирования. Пересчет не выполнен.");

void openHealthCareCard(PageHost& host, int idn) {
    TDM* dm = host.dm();
    if (!dm)
        return;
    BrowseQuery& personal = host.Personal();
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
            progress.PB()->setMaximum(total);
            progress.advance(done, QStringLiteral("%1/%2").arg(done).arg(total));
        });
    }
    dm->Temp.close();
    switch (result.status) {
    case esnrecalc::Result::Status::Done:
        host.RefreshPersonal(); // the list shows the month's contributions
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
    BrowseQuery& list = tabs && tabs->currentWidget() == personnel ? host.Kadry() : host.Personal();
    if (list.rowCount() == 0)
        return;
    session().CurrEmployee = int(list.field(QStringLiteral("IDN")).toInt());
}

} // namespace

void attachSocialTax(PageHost& host) {
    host.registerWindow(QStringLiteral("Суммы ЕСН (здравоохранение)"),
                        [&host](int idn) { openHealthCareCard(host, idn); });
    if (QAction* item = host.menuAction(QStringLiteral("Пересчет ЕСН")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { recalculateWorkingMonth(host); });
    if (QAction* item = host.menuAction(QStringLiteral("Ручная корректировка сумм процентов (упрощенка и т.п.)")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(),
                         [&host] { chooseEmployeeForCorrection(host); });
}
