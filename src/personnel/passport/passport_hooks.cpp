/*
 * Wires the passport windows into the host. attachPassport registers the passport window by name
 * and, once per toolbar, adds three buttons to the personnel page. Each button handler takes the
 * person from the personnel list's current row and returns early when there is no data module or
 * no person. Otherwise it opens a modal window or copies the data to the tax-office record.
 */
#include "personnel/passport/passport_hooks.h"

#include "app/browse_query.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "personnel/passport/TF_Adress.h"
#include "personnel/passport/TF_Family.h"
#include "personnel/passport/TF_Pasp.h"
#include "personnel/passport/passport_store.h"

#include <QAction>
#include <QLayout>
#include <QToolButton>

namespace {

const QString kPersonnelPage = QStringLiteral("Отдел кадров");
const QString kRefreshItem = QStringLiteral("Обновлять таблицы после работы со стажем и т.п.?");

struct Person {
    int idn = 0;
    QString name;
};

// The person of the personnel list's current row.
Person kadryPerson(PageHost& host) {
    BrowseQuery& kadry = host.Kadry();
    if (!kadry.isOpen() || kadry.rowCount() == 0)
        return {};
    const auto text = [&](const char* column) {
        return kadry.field(QString::fromLatin1(column)).toString().trimmed();
    };
    return {int(kadry.field(QStringLiteral("IDN")).toInt()),
            text("FAM") + u' ' + text("IMA") + u' ' + text("OTCH")};
}

void openPassport(PageHost& host, int idn) {
    TDM* dm = host.dm();
    if (!dm || idn == 0)
        return;
    const Person person = kadryPerson(host);
    // The registered window is opened by idn, which need not be the list's current row; in that
    // case the title gets no name.
    const QString name = person.idn == idn ? person.name : QString();
    {
        TF_Pasp window(*dm, idn, name, passport::standardTexts(session().CurrOrg), host.hostWindow());
        window.exec();
    }
    // The refresh runs only when the menu item exists and is checked.
    if (QAction* item = host.menuAction(kRefreshItem); item && item->isChecked())
        host.RefreshKadry();
}

void openAddressLine(PageHost& host) {
    TDM* dm = host.dm();
    const Person person = kadryPerson(host);
    if (!dm || person.idn == 0)
        return;
    {
        TF_Adress window(*dm, person.idn, person.name, session().year(), session().CurrOrg,
                         host.hostWindow());
        window.exec();
    }
    // Always refreshed here, unlike after the passport window, and never after the relatives
    // window.
    host.RefreshKadry();
}

void copyToTaxRecord(PageHost& host) {
    TDM* dm = host.dm();
    const Person person = kadryPerson(host);
    if (!dm || person.idn == 0)
        return;
    try {
        passport::copyPassportToTaxRecord(*dm, person.idn, session().year(), session().CurrOrg);
    } catch (const std::exception& e) {
        // The year's tax-office table could not be made: nothing was written.
        WriteErrorLog(QString::fromUtf8(e.what()));
        Dialogs::current().message(kRollbackMessage);
    }
}

void openRelatives(PageHost& host) {
    TDM* dm = host.dm();
    const Person person = kadryPerson(host);
    if (!dm || person.idn == 0)
        return;
    TF_Family window(*dm, person.idn, person.name, host.hostWindow());
    window.exec();
}

} // namespace

void attachPassport(PageHost& host) {
    host.registerWindow(QStringLiteral("Паспорт"), [&host](int idn) { openPassport(host, idn); });
    QWidget* page = host.page(kPersonnelPage);
    QWidget* tools = page ? page->findChild<QWidget*>(QStringLiteral("ToolBar_Kadry")) : nullptr;
    // Btn_Perenos in the toolbar means the buttons were already added, so a repeated call adds no
    // duplicates; the window registration above is made on every call.
    if (!tools || !tools->layout() || tools->findChild<QToolButton*>(QStringLiteral("Btn_Perenos")))
        return;
    const struct {
        const char* name;
        const char* caption;
        const char* hint;
        void (*handler)(PageHost&);
    } buttons[] = {
        {"Btn_AdresPFR", "Строка местожит-ва в ПФР", nullptr, openAddressLine},
        {"Btn_Perenos", "Перенос", "Перенос данных паспорта и местожительства для отчета по форме 2-НДФЛ",
         copyToTaxRecord},
        {"Btn_Family", "Семья", nullptr, openRelatives},
    };
    for (const auto& b : buttons) {
        auto* button = new QToolButton(tools);
        button->setObjectName(QString::fromLatin1(b.name));
        button->setText(QString::fromUtf8(b.caption));
        if (b.hint)
            button->setToolTip(QString::fromUtf8(b.hint));
        QObject::connect(button, &QToolButton::clicked, tools,
                         [&host, handler = b.handler] { handler(host); });
        tools->layout()->addWidget(button);
    }
}
