#pragma once

#include "filing/dismissal/dismissal_certificate.h"

#include <QString>

class PageHost;

// Registers the payroll page's windows "Справка У-1" (ordinary dismissal) and "Справка У-2"
// (closing of the enterprise): each asks, fills its certificate for the employee and opens it.
void attachDismissalCertificates(PageHost& host);

// The certificate of the employee after the question; the path saved, empty when none.
QString printDismissalCertificate(PageHost& host, int idn, dismissal::Kind kind);
