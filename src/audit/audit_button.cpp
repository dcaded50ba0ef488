/*
 * Adds an audit action to the payroll page in a tool bar of its own, placed right under the page's
 * bar. When triggered, it opens a modal audit dialog for the session's year and employer. Nothing
 * is added when the page, its box layout or its bar is missing.
 */
#include "audit/audit_button.h"

#include "app/page_host.h"
#include "audit/TF_Audit.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QAction>
#include <QBoxLayout>
#include <QToolBar>

void attachAuditButton(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("З/п персонала"));
    auto* layout = page ? qobject_cast<QBoxLayout*>(page->layout()) : nullptr;
    auto* payrollTools = page ? page->findChild<QToolBar*>(QStringLiteral("ToolBar_ZP")) : nullptr;
    if (!layout || !payrollTools)
        return;
    // A tool bar of its own under the page's: the page's bar keeps the buttons of its form.
    auto* tools = new QToolBar(page);
    tools->setObjectName(QStringLiteral("ToolBar_Audit"));
    tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->insertWidget(layout->indexOf(payrollTools) + 1, tools);
    QAction* action = tools->addAction(QStringLiteral("Самопроверка"));
    action->setObjectName(QStringLiteral("Btn_Audit"));
    action->setToolTip(QStringLiteral("Сверка записанных месяцев с их источниками"));
    // host is captured by reference, so it must outlive the host window. The click does nothing
    // without a data module or an open database.
    QObject::connect(action, &QAction::triggered, host.hostWindow(), [&host] {
        TDM* dm = host.dm();
        if (!dm || !dm->Database.isOpen())
            return;
        const Session& s = session();
        TF_Audit window(*dm, s.year(), s.CurrOrg, s.FormsDir, host.hostWindow());
        window.runAudit();
        window.exec();
    });
}
