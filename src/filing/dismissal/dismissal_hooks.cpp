/*
 * Connects the payroll page to the certificate writer. Each of two named windows calls
 * printDismissalCertificate with its kind, and that call takes the year, month, employer and forms
 * folder from the session. It then asks the user, writes the certificate and either reports the
 * error or opens the file.
 */
#include "filing/dismissal/dismissal_hooks.h"

#include "app/open_saved_form.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"

void attachDismissalCertificates(PageHost& host) {
    // Both lambdas hold host by reference, so the host must outlive its registered windows.
    host.registerWindow(QStringLiteral("Справка У-1"),
                        [&host](int idn) { printDismissalCertificate(host, idn, dismissal::Kind::Ordinary); });
    host.registerWindow(QStringLiteral("Справка У-2"),
                        [&host](int idn) { printDismissalCertificate(host, idn, dismissal::Kind::Closing); });
}

QString printDismissalCertificate(PageHost& host, int idn, dismissal::Kind kind) {
    TDM* dm = host.dm();
    const Session& s = session();
    // Without a data module, a positive employee number or a current employer, nothing is asked or
    // written and the result is empty.
    if (!dm || idn <= 0 || s.CurrOrg <= 0)
        return {};
    if (!Dialogs::current().confirm(dismissal::question(kind)))
        return {};
    dismissal::Request r;
    r.kind = kind;
    r.idn = idn;
    r.year = s.year();
    r.month = s.CurrMonth;
    r.employer = s.CurrOrg;
    r.formsDir = s.FormsDir;
    const ReportResult result = dismissal::writeCertificate(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return {};
    }
    // On success the first saved path is announced, opened and returned.
    Dialogs::current().message(dismissal::savedMessage(result.paths.first(), kind));
    openSavedForm(result.paths.first());
    return result.paths.first();
}
