/*
 * Builds a 2003 report request from the session's working year and current employer and the export
 * folder, then writes it through writeNdfl2003. It shows either the failure text or the number of
 * records with the first file's path, followed by any texts that were cut to their field width.
 */
#include "filing/ndfl/ndfl2003_window.h"

#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "filing/export_folder.h"
#include "filing/ndfl/ndfl2003_export.h"

#include <QDir>

namespace ndfl {

void fillDbf2003(PageHost& host) {
    TDM* dm = host.dm();
    const Session& s = session();
    // With no database, a closed one, or no employer chosen (CurrOrg zero or below), the command
    // returns without showing any message.
    if (!dm || !dm->Database.isOpen() || s.CurrOrg <= 0)
        return;
    Ndfl2003Request r;
    r.year = s.year();
    r.employer = s.CurrOrg;
    r.exportDir = filing::exportFolder();
    const Ndfl2003Result result = writeNdfl2003(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.files.error);
        return;
    }
    QString text = QStringLiteral("Записано записей: %1 в %2")
                       .arg(result.exported)
                       .arg(QDir::toNativeSeparators(result.files.paths.first()));
    // The warnings section is added only when some text was cut, so a clean run shows just the
    // count and the path.
    if (!result.warnings.isEmpty())
        text += QStringLiteral("\r\n\r\nСокращены до ширины поля:\r\n") + result.warnings.join(QStringLiteral("\r\n"));
    Dialogs::current().message(text);
}

void attachNdfl2003(PageHost& host) {
    host.registerWindow(QStringLiteral("Заполнить DBF 2003"), [&host](int) { fillDbf2003(host); });
}

} // namespace ndfl
