/*
 * Builds the administrator page's four inner tabs inside a host page and wires them up. The mail
 * tab lists workstations read from the database and sends a typed message to the marked ones
 * through WorkstationMessages. The SQL tab runs one confirmed statement and opens the import
 * window. A settings tree fills a read-only memo, and the reference tab is left empty. Each time
 * the page becomes current in the outer tab widget, a password is asked; a wrong or cancelled
 * answer switches the outer tabs away. Actions that need the database do nothing while the host
 * has none open.
 */
#include "admin/admin_page/admin_page.h"

#include "admin/admin_page/admin_sql.h"
#include "admin/admin_page/settings_view.h"
#include "admin/messages/active_users_store.h"
#include "admin/messages/workstation_messages.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "app/signin/passwords.h"
#include "core/dialogs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// kPayrollPage is where the outer tabs go after a refused password. kMailTab is compared with tab
// captions, so the caption given to the mail tab must stay equal to it.
const QString kPayrollPage = QStringLiteral("З/п персонала");
const QString kMailTab = QStringLiteral("Почта/сообщения");
// The window of the income-tax register of 2003 that the button "Импорт" fills.
const QString kImportWindow = QStringLiteral("Заполнить DBF 2003");

// The tab is returned without a layout, so each build method installs its own.
QWidget* addTab(QTabWidget* tabs, const QString& name, const QString& caption) {
    auto* tab = new QWidget(tabs);
    tab->setObjectName(name);
    tabs->addTab(tab, caption);
    return tab;
}

} // namespace

AdminPage::AdminPage(PageHost& host, QWidget* page, WorkstationMessages& messages)
    : QObject(page), m_host(host), m_page(page), m_messages(messages) {
    m_inner = new QTabWidget(page);
    m_inner->setObjectName(QStringLiteral("PageControl_Admin"));
    page->layout()->addWidget(m_inner);
    buildMail(addTab(m_inner, QStringLiteral("Tab_Mail"), kMailTab));
    buildSql(addTab(m_inner, QStringLiteral("Tab_SQL"), QStringLiteral("SQL")));
    buildSettings(addTab(m_inner, QStringLiteral("Tab_Settings"), QStringLiteral("Настройки")));
    addTab(m_inner, QStringLiteral("Tab_AdminRef"), QStringLiteral("Справочники"));
    // Index 3 is the reference tab only because it is the fourth one added above; it gets an empty
    // layout here.
    new QVBoxLayout(m_inner->widget(3));

    connect(m_inner, &QTabWidget::currentChanged, this, [this](int index) {
        // Tabs are matched by caption, not by index, so reordering them does not break the refill.
        if (m_inner->tabText(index) == kMailTab)
            fillUserList();
    });
    // The password check runs only through this connection, so a page outside any QTabWidget never
    // asks for it.
    if (QTabWidget* tabs = tabsOf(page))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
            if (tabs->widget(index) == m_page)
                pageShown();
        });
}

void AdminPage::pageShown() {
    // This blocks a second password prompt if the outer tab signal fires again while the modal
    // dialog is still open.
    if (m_asking)
        return;
    m_asking = true;
    const std::optional<QString> answer = Dialogs::current().password(QStringLiteral("Внимание!"), QStringLiteral("Пароль:"));
    m_asking = false;
    // Cancelling counts as a wrong answer; the comparison is exact.
    if (!answer || !checkPassword(Secret::AdminPage, *answer)) {
        Dialogs::current().message(QStringLiteral("Нельзя"));
        // After a refusal, the page is left for the payroll page if the host has one, and for the
        // first tab otherwise.
        if (QTabWidget* tabs = tabsOf(m_page)) {
            if (QWidget* payroll = m_host.page(kPayrollPage))
                tabs->setCurrentWidget(payroll);
            else
                tabs->setCurrentIndex(0);
        }
        return;
    }
    // The inner currentChanged does not fire when the outer page is shown with the mail tab
    // already current, so the list is refilled here once the password is accepted.
    if (m_inner->tabText(m_inner->currentIndex()) == kMailTab)
        fillUserList();
}

void AdminPage::buildMail(QWidget* tab) {
    auto* layout = new QVBoxLayout(tab);
    layout->addWidget(new QLabel(QStringLiteral("в сети:"), tab));
    m_users = new QListWidget(tab);
    m_users->setObjectName(QStringLiteral("ListUser"));
    // MultiSelection lets single clicks toggle several workstations without modifier keys;
    // sendToMarked collects every selected item.
    m_users->setSelectionMode(QAbstractItemView::MultiSelection);
    layout->addWidget(m_users);
    layout->addWidget(new QLabel(QStringLiteral("сообщение"), tab));
    m_text = new QPlainTextEdit(tab);
    m_text->setObjectName(QStringLiteral("Mess"));
    m_text->setMaximumHeight(120);
    layout->addWidget(m_text);
    auto* send = new QPushButton(QStringLiteral(" Послать отмеченным"), tab);
    send->setObjectName(QStringLiteral("BitBtn_Send"));
    connect(send, &QPushButton::clicked, this, &AdminPage::sendToMarked);
    layout->addWidget(send, 0, Qt::AlignLeft);
}

void AdminPage::buildSql(QWidget* tab) {
    auto* layout = new QVBoxLayout(tab);
    m_sql = new QLineEdit(tab);
    m_sql->setObjectName(QStringLiteral("SQL_Go"));
    layout->addWidget(m_sql);
    auto* buttons = new QHBoxLayout;
    auto* go = new QPushButton(QStringLiteral("Выполнить"), tab);
    go->setObjectName(QStringLiteral("BitBtn_Go"));
    connect(go, &QPushButton::clicked, this, &AdminPage::runStatement);
    buttons->addWidget(go);
    auto* import = new QPushButton(QStringLiteral("Импорт"), tab);
    import->setObjectName(QStringLiteral("BitBtn5"));
    connect(import, &QPushButton::clicked, this, [this] {
        if (!m_host.openWindow(kImportWindow, 0))
            windowNotReady(kImportWindow);
    });
    buttons->addWidget(import);
    buttons->addStretch();
    layout->addLayout(buttons);
    layout->addStretch();
}

void AdminPage::buildSettings(QWidget* tab) {
    auto* layout = new QHBoxLayout(tab);
    m_tree = new QTreeWidget(tab);
    m_tree->setObjectName(QStringLiteral("TreeView1"));
    m_tree->setHeaderHidden(true);
    // These captions are the strings showSetting compares, so a rename here must be matched there.
    auto* common = new QTreeWidgetItem(m_tree, {QStringLiteral("Общие")});
    new QTreeWidgetItem(common, {QStringLiteral("Реестр")});
    new QTreeWidgetItem(common, {QStringLiteral("проба")});
    m_tree->expandAll();
    m_tree->setMaximumWidth(200);
    layout->addWidget(m_tree);
    m_memo = new QPlainTextEdit(tab);
    m_memo->setObjectName(QStringLiteral("Memo1"));
    m_memo->setReadOnly(true);
    layout->addWidget(m_memo);
    connect(m_tree, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item)
            showSetting(item->text(0));
    });
}

void AdminPage::fillUserList() {
    // Clearing first means a closed database or a failed read leaves an empty list, not stale
    // names.
    m_users->clear();
    TDM* dm = m_host.dm();
    if (!dm || !dm->Database.isOpen())
        return;
    try {
        m_users->addItems(workstationNames(*dm));
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("список рабочих мест"), error);
    }
    m_page->repaint();
}

void AdminPage::sendToMarked() {
    QStringList names;
    for (int i = 0; i < m_users->count(); ++i)
        if (m_users->item(i)->isSelected())
            names << m_users->item(i)->text();
    // With nothing marked it returns silently. An empty or whitespace-only message gets a notice
    // instead, and the trimmed text is what is sent.
    if (names.isEmpty())
        return;
    const QString text = m_text->toPlainText().trimmed();
    if (text.isEmpty()) {
        Dialogs::current().message(QStringLiteral("Сообщение пустое: ничего не послано."));
        return;
    }
    // sendTo's result is turned into a delivery report for the user.
    Dialogs::current().message(deliveryReport(m_messages.sendTo(names, text)));
}

void AdminPage::runStatement() {
    TDM* dm = m_host.dm();
    if (!dm || !dm->Database.isOpen())
        return;
    const QString statement = m_sql->text();
    // Cancelling the confirmation runs nothing. The session's user name goes with the statement.
    if (!Dialogs::current().confirm(statementConfirmation(statement)))
        return;
    // When the statement does not succeed, there is no success message and no refresh of the
    // employee lists.
    if (!runAdministratorStatement(*dm, statement, session().UserName))
        return;
    Dialogs::current().message(QStringLiteral("Успешно!"));
    // The statement may have changed what the employee lists show, or the view they read.
    m_host.RefreshPersonal();
    m_host.RefreshKadry();
}

void AdminPage::showSetting(const QString& entry) {
    if (entry == u"Реестр") {
        m_memo->setPlainText(registryText(Registry()));
    } else if (entry == u"проба") {
        ConnectionFacts facts;
        // Database facts are filled only while a database is open; otherwise ConnectionFacts keeps
        // its defaults, while the messaging facts are always filled.
        if (TDM* dm = m_host.dm(); dm && dm->Database.isOpen()) {
            facts.database = dm->Database.path();
            facts.onServer = dm->mainOnServer();
        }
        facts.online = m_messages.online();
        facts.station = m_messages.self().name;
        facts.stationAddress = m_messages.self().address;
        facts.offlineReason = m_messages.offlineReason();
        m_memo->setPlainText(connectionText(facts));
    } else {
        // The parent entry "Общие", and any other caption, clears the memo.
        m_memo->clear();
    }
}
