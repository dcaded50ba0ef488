/*
 * Registers the sick-leave windows with the host under their names and implements them. openBasis
 * runs the basis dialog for the session's month and employer. printSickSheet writes the
 * calculation sheet, reports the saved file and opens it.
 */
#include "payroll/sick_leave/sick_leave_hooks.h"

#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "payroll/sick_leave/TF_BolnSum.h"
#include "payroll/sick_leave/sick_sheet.h"

#include <QAction>

namespace {

const QString kWithoutPayItem = QStringLiteral("расчет больничных листов без ЗП");

void openBasis(PageHost& host, int idn) {
    TDM* dm = host.dm();
    const Session& s = session();
    // Without a data module, an employee or an organisation, nothing opens and nothing is said.
    if (!dm || idn <= 0 || s.CurrOrg <= 0)
        return;
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    QAction* item = host.menuAction(kWithoutPayItem);
    // withoutPay is true only when the menu item exists and is checked.
    const TF_BolnSum::Month month{idn, s.year(), s.CurrMonth, s.CurrOrg, host.panel(0), item && item->isChecked()};
    bool saved = false;
    {
        TF_BolnSum window(*dm, month, host.hostWindow());
        // A refused window has already shown its message, so it is destroyed without being shown.
        if (window.refused())
            return;
        window.exec();
        saved = window.saved();
    }
    // The list is refreshed only after a committed save.
    if (saved)
        host.RefreshPersonal();
}

} // namespace

void attachSickLeave(PageHost& host) {
    // Both handlers capture the host by reference, so the host must outlive its registrations.
    host.registerWindow(QStringLiteral("ЗП для больничного листа"), [&host](int idn) { openBasis(host, idn); });
    host.registerWindow(QStringLiteral("Расчет Б/л"), [&host](int idn) { printSickSheet(host, idn); });
}

QString printSickSheet(PageHost& host, int idn) {
    TDM* dm = host.dm();
    const Session& s = session();
    if (!dm || idn <= 0 || s.CurrOrg <= 0)
        return {};
    if (!Dialogs::current().confirm(QStringLiteral("Распечатать Расчет Больничного листа?")))
        return {};
    sickleave::SheetRequest r;
    r.idn = idn;
    r.year = s.year();
    r.employer = s.CurrOrg;
    r.formsDir = s.FormsDir;
    const ReportResult result = sickleave::writeSickSheet(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return {};
    }
    // Only the first saved path is reported, opened and returned.
    Dialogs::current().message(sickleave::sheetSavedMessage(result.paths.first()));
    openSavedForm(result.paths.first());
    return result.paths.first();
}
