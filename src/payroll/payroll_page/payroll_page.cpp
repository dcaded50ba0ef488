/*
 * Wires the payroll page. attachPayrollPage creates one PayrollPage per host window; it finds the
 * page's list DBGrid1 and the tool-bar actions, filters the list's keys and connects the buttons.
 * Every handler takes the IDN from the current row of the host's Personal query. Windows owned by
 * other subsystems are opened by name through the host, and windowNotReady is shown when none
 * answers. Enter stores the employee in the session. It then opens the address window, the
 * social-tax card or the health-care sums, depending on a menu item and the install kind. The last
 * two first prepare the employee context.
 */
#include "payroll/payroll_page/payroll_page.h"

#include "app/browse_query.h"
#include "core/dialogs.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/payroll_page/payroll_page_store.h"
#include "taxes/contributions_store.h"
#include "taxes/esn_card/TF_Esn2.h"

#include <QAbstractItemView>
#include <QAction>
#include <QKeyEvent>
#include <QTabWidget>

#include <functional>

namespace {

// The page's title, used to look the page up through the host and to recognise it as the tab's
// current widget.
const QString kPayrollPage = QStringLiteral("З/п персонала");
const QString kNoRights = QStringLiteral("У Вас нет прав на изменение данных!");
// The text of a checkable menu action. While it is checked, Enter opens the address window instead
// of a card.
const QString kAddressItem = QStringLiteral("Из ЗП - адрес проживания");
// These values of session().InstallKind choose what Enter opens. Any other kind makes Enter stop
// after storing CurrEmployee.
const QString kCommercial = QStringLiteral("Коммерческая");
const QString kHealthCare = QStringLiteral("Здравоохранение");

} // namespace

void attachPayrollPage(PageHost& host) {
    // Once per window: a second set of handlers would answer every key twice.
    if (host.hostWindow()->findChild<PayrollPage*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The host window owns the object through QObject parenting in the constructor, so no pointer
    // is kept here.
    new PayrollPage(host);
}

PayrollPage::PayrollPage(PageHost& host) : QObject(host.hostWindow()), m_host(host) {
    setObjectName(QStringLiteral("PayrollPage"));
    QWidget* page = host.page(kPayrollPage);
    // A role without the page still gets a PayrollPage, with no grid and no connections. Its
    // presence still blocks a second attach.
    if (!page)
        return;
    // m_grid is a QPointer, so the tab handler's check sees null once the grid is destroyed.
    m_grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"));
    if (m_grid)
        m_grid->installEventFilter(this);
    attachToolBar(page);
    if (QTabWidget* tabs = tabsOf(page))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
            if (m_grid && tabs->currentWidget() == m_host.page(kPayrollPage))
                m_grid->setFocus();
        });
}

void PayrollPage::attachToolBar(QWidget* page) {
    // Each entry pairs the object name of a page QAction with what it runs. A name the page does
    // not have is skipped.
    const struct {
        const char* name;
        std::function<void()> handler;
    } buttons[] = {
        {"Btn_Obnov", [this] { m_host.RefreshPersonal(); }},
        {"Btn_Vedom", [this] { openRegistered(QStringLiteral("Ведомость")); }},
        {"Btn_KartaEsn", [this] { openRegistered(QStringLiteral("Инд. карта ЕСН")); }},
        {"Btn_2NDFL", [this] { printIncomeTaxForm(QStringLiteral("2-НДФЛ"), QStringLiteral("Распечатать 2-НДФЛ?")); }},
        {"Btn_1NDFL", [this] { printIncomeTaxForm(QStringLiteral("1-НДФЛ"), QStringLiteral("Распечатать 1-НДФЛ?")); }},
        {"Btn_U1", [this] { openRegistered(QStringLiteral("Справка У-1")); }},
        {"Btn_RaschetBL", [this] { openRegistered(QStringLiteral("Расчет Б/л")); }},
        {"Btn_U2", [this] { openRegistered(QStringLiteral("Справка У-2")); }},
    };
    for (const auto& button : buttons)
        if (auto* action = page->findChild<QAction*>(QString::fromLatin1(button.name)))
            connect(action, &QAction::triggered, this, button.handler);
}

bool PayrollPage::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the list are handled here; every other event goes to the base filter.
    if (event->type() != QEvent::KeyPress || watched != m_grid)
        return QObject::eventFilter(watched, event);
    // Letters, Space and Backspace go on to the list's incremental search.
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed();
        return true;
    case Qt::Key_F5:
        openSickLeaveBasis();
        return true;
    case Qt::Key_F6:
        changeAccountingGroup();
        return true;
    case Qt::Key_F9:
        askIndividualCard();
        return true;
    case Qt::Key_F10:
        askCertificate();
        return true;
    case Qt::Key_F11:
        askCertificatesOfAll();
        return true;
    default:
        return false;
    }
}

// The form opens only after the question is confirmed. A declined question neither opens a window
// nor warns.
void PayrollPage::printIncomeTaxForm(const QString& form, const QString& question) {
    if (Dialogs::current().confirm(question) &&
        !m_host.openWindow(form, currentIdn()))
        windowNotReady(form);
}

void PayrollPage::openRegistered(const QString& window) {
    if (!m_host.openWindow(window, currentIdn()))
        windowNotReady(window);
}

int PayrollPage::currentIdn() const {
    BrowseQuery& personal = m_host.Personal();
    // Reads the IDN field of the current row. enterPressed, openSickLeaveBasis and
    // changeAccountingGroup stop on 0, while the button handlers pass 0 on to the window they
    // open.
    return personal.isOpen() && personal.rowCount() > 0 ? int(personal.field(QStringLiteral("IDN")).toInt())
                                                        : 0;
}

void PayrollPage::enterPressed() {
    Session& s = session();
    // A CurrMonth below 1 means no month is chosen. Enter then stops before storing the employee.
    if (s.CurrMonth < 1) {
        Dialogs::current().message(kChooseMonthFirst);
        return;
    }
    const int idn = currentIdn();
    if (idn == 0)
        return;
    // The employee is stored even when the install kind matches neither branch and nothing opens.
    s.CurrEmployee = idn;
    // Searches every action of the window by its text. The first checked address item opens the
    // address window and ends Enter.
    for (QAction* action : m_host.hostWindow()->findChildren<QAction*>())
        if (action->text() == kAddressItem && action->isChecked()) {
            if (!m_host.openWindow(QStringLiteral("КЛАДР"), idn))
                windowNotReady(QStringLiteral("КЛАДР - местожительство"));
            return;
        }
    if (s.InstallKind == kCommercial) {
        // The context is prepared before the card in both branches. A refusal of rights shows its
        // message, but the card still opens.
        prepareEmployeeContext(idn);
        openSocialTaxCard(idn);
    } else if (s.InstallKind == kHealthCare) {
        prepareEmployeeContext(idn);
        openRegistered(QStringLiteral("Суммы ЕСН (здравоохранение)"));
    }
}

void PayrollPage::prepareEmployeeContext(int idn) {
    const QString user = session().UserName;
    // Only the users Admin and Kadry may prepare the context.
    if (user != u"Admin" && user != u"Kadry") {
        // The card is opened all the same: only the personnel office's context is not prepared.
        Dialogs::current().message(kNoRights);
        m_context.reset();
        return;
    }
    TDM* dm = m_host.dm();
    if (!dm)
        return;
    try {
        // Reads the person for the session's working year. When there is no such person, no
        // context is kept.
        std::optional<NewEmployee> person = loadEmployee(*dm, idn, session().year());
        if (person)
            m_context = EmployeeContext{idn, TF_Pers::Mode::Correcting, std::move(*person)};
        else
            m_context.reset();
    } catch (const fb::DbError&) {
        // Only the personnel office's windows use the context; the social-tax card goes on.
        m_context.reset();
    }
    // Temp is closed both after a normal load and after a caught DbError.
    dm->Temp.close();
}

void PayrollPage::openSocialTaxCard(int idn) {
    TDM* dm = m_host.dm();
    if (!dm)
        return;
    BrowseQuery& personal = m_host.Personal();
    // The trimmed text of a column in the list's current row.
    const auto text = [&](const char* column) {
        return personal.field(QString::fromLatin1(column)).toString().trimmed();
    };
    // The card gets the IDN, the full name joined by blanks, and what employeeForRates takes from
    // the same row.
    const TF_Esn2::Employee employee{idn, text("FAM") + u' ' + text("IMA") + u' ' + text("OTCH"),
                                     employeeForRates(personal)};
    bool saved = false;
    {
        // The card is scoped so that it is destroyed before the list is refreshed.
        TF_Esn2 card(*dm, employee, m_host.panel(0), m_host.hostWindow());
        saved = card.exec() == QDialog::Accepted;
    }
    // The months' totals beside the list come from the rows the card writes.
    if (saved)
        m_host.RefreshPersonal();
}

void PayrollPage::openSickLeaveBasis() {
    const int idn = currentIdn();
    if (idn == 0)
        return;
    // F5 does not check the month here, because the registered basis window checks it itself.
    session().CurrEmployee = idn;
    openRegistered(QStringLiteral("ЗП для больничного листа"));
}

void PayrollPage::changeAccountingGroup() {
    TDM* dm = m_host.dm();
    const int idn = currentIdn();
    if (!dm || idn == 0)
        return;
    // The row's current group, offered as the input's default text.
    const QString current = m_host.Personal().field(QStringLiteral("GR_BUH")).toString().trimmed();
    // Cancel keeps the group as it is: the current one is written back.
    const QString group = Dialogs::current()
                              .input(QStringLiteral("Определите группу по бух. учету"),
                                     QStringLiteral("например \"20\" или \"25/1\""), current)
                              .value_or(current)
                              .trimmed();
    // The list shows the new group after its next refresh.
    writeAccountingGroup(*dm, idn, group);
}

void PayrollPage::askIndividualCard() {
    // Printing is not there yet: the question is all there is.
    Dialogs::current().confirm(QStringLiteral("Распечатать Индивидуальную карточку ЕСН?"));
}

void PayrollPage::askCertificate() {
    // The second question is asked only after the first one is confirmed.
    if (Dialogs::current().confirm(QStringLiteral("Распечатать справку?")))
        Dialogs::current().confirm(QStringLiteral("Выводить итоговые суммы?"));
}

void PayrollPage::askCertificatesOfAll() {
    Dialogs::current().confirm(QStringLiteral("Распечатать справку на всех?"));
}
