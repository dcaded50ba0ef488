/*
 * Wires administration into the main window through the host. It creates one message listener,
 * whose received messages pop up as non-modal boxes and which goes on and off line with the host's
 * connect and disconnect notifications. It then builds the administrator, reference and reports
 * pages on whichever of those host pages exist. Finally it connects three menu items to their
 * dialogs. A page or menu item the host does not return is skipped without a message.
 */
#include "admin/administration.h"

#include "admin/admin_page/admin_page.h"
#include "admin/messages/message_station.h"
#include "admin/messages/workstation_messages.h"
#include "admin/reference/reference_pages.h"
#include "admin/reports_page/reports_page.h"
#include "admin/settings_window.h"
#include "admin/update/TF_Update.h"
#include "app/page_host.h"

#include <QAction>
#include <QMessageBox>
#include <QTabWidget>
#include <QWidget>

namespace {

// A received message: a box of its own that does not hold up the program (further messages and
// the user's work go on), its text shown as plain text.
void showReceivedMessage(QWidget* parent, const QString& sender, const QString& text) {
    auto* box = new QMessageBox(QMessageBox::Information, QStringLiteral("Сообщение"), receivedMessageText(sender, text),
                                QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("ReceivedMessage"));
    box->setTextFormat(Qt::PlainText);
    // Nothing else keeps the pointer, so the box frees itself on close; being non-modal, several
    // messages can be open at once.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
}

} // namespace

void attachAdministration(PageHost& host) {
    QWidget* window = host.hostWindow();
    // The listener asks the host for the data module each time it needs one, so it sees the
    // current module after reconnects. The host must outlive it, since the lambda holds a
    // reference.
    auto* messages = new WorkstationMessages([&host] { return host.dm(); }, window);
    messages->setObjectName(QStringLiteral("WorkstationMessages"));
    QObject::connect(&messages->station(), &MessageStation::received, window,
                     [window](const QString& sender, const QString& text) { showReceivedMessage(window, sender, text); });
    // A workstation that cannot listen stays off line; the page "Настройки" says why.
    host.whenConnected([messages] { messages->goOnline(); });
    host.whenDisconnecting([messages] { messages->goOffline(); });

    if (QWidget* page = host.page(QStringLiteral("Администратор"))) {
        auto* admin = new AdminPage(host, page, *messages);
        QTabWidget* inner = admin->inner();
        // The reference page is placed in the last tab of the administrator page's inner tab
        // widget, so the AdminPage must already have added its tabs.
        new AdminReferencePage(host, inner, inner->widget(inner->count() - 1));
    }
    if (QWidget* page = host.page(QStringLiteral("Справочники")))
        new MainReferencePage(host, page);
    if (QWidget* page = host.page(QStringLiteral("Отчеты и статистика")))
        new ReportsPage(host, page);

    if (QAction* item = host.menuAction(QStringLiteral("Общая настройка")))
        QObject::connect(item, &QAction::triggered, window, [window] { showGeneralSettings(window); });
    if (QAction* item = host.menuAction(QStringLiteral("Редактирование Отчетов")))
        QObject::connect(item, &QAction::triggered, window, [] { showReportTemplatesFolder(); });
    if (QAction* item = host.menuAction(QStringLiteral("Проверить обновление")))
        QObject::connect(item, &QAction::triggered, window, [window] {
            TF_Update dialog(window);
            dialog.exec();
        });
}
