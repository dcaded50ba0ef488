#include "filing/ndfl/ndfl2003_window.h"

#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "filing/export_folder.h"
#include "filing/ndfl/ndfl2003_export.h"

namespace ndfl {

void fillDbf2003(PageHost& host) {
    TDM* dm = host.dm();
    const Session& s = session();
    if (!dm || !dm->Database.isOpen() || s.CurrOrg <= 0)
        return;
    Ndfl2003Request r;
    r.year = s.year();
    r.employer = s.CurrOrg;
    r.exportDir = filing::exportFolder();
    const Ndfl2003Result result = writeNdfl2003(*dm, r);
    if (!result.ok())
        Dialogs::current().message(result.files.error);
    else if (!result.warnings.isEmpty())
        Dialogs::current().message(QStringLiteral("Сокращены до ширины поля:\r\n") +
                                   result.warnings.join(QStringLiteral("\r\n")));
}

void attachNdfl2003(PageHost& host) {
    host.registerWindow(QStringLiteral("Заполнить DBF 2003"), [&host](int) { fillDbf2003(host); });
}

} // namespace ndfl
