/*
 * Extends the host window's personnel pages. It adds a tool bar, a help line, the Enter-mode
 * choice and a detail panel to the personnel page, and sets column widths on the offences page. It
 * binds popup menu items and turns key presses on the personnel and transfers grids into actions.
 * One PersonnelPages per window, parented to the host window, holds the filtered grids and the
 * labels it fills, and showDetails runs whenever the Kadry query's current row changes. Actions
 * take the person from Kadry or Personal, check the user name in the session, change data through
 * dm->runUnit and then refresh or locate rows through the host.
 */
#include "personnel/personnel_pages.h"

#include "admin/birthdays_report.h"

#include "app/browse_query.h"
#include "core/dialogs.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/session.h"
#include "app/signin/passwords.h"
#include "data/TDM.h"
#include "data/helpers/grid_search.h"
#include "personnel/TF_Perevod.h"
#include "personnel/brigade_choice.h"
#include "personnel/employee_card.h"
#include "personnel/employee_store.h"
#include "personnel/person_details.h"
#include "personnel/personnel_store.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These page names are looked up with host.page. A page that is not found is simply not extended.
const QString kPersonnelPage = QStringLiteral("Отдел кадров");
const QString kTransfersPage = QStringLiteral("\"переводы\"");
const QString kOffencesPage = QStringLiteral("Нарушители труд. дисц.");
const QString kNoRights = QStringLiteral("У Вас нет прав на изменение данных!");
const QString kDone = QStringLiteral("Сделано!");
// This is the caption of the menu item whose check state refreshAfterWork reads. The item is found
// by its text, so the caption must match exactly.
const QString kRefreshItem = QStringLiteral("Обновлять таблицы после работы со стажем и т.п.?");

const QString kHelpLine = QStringLiteral(
    "Enter - по выбору переключателей, Insert - добавление нового работника,  F7 - определение "
    "принадлежности к бригаде, F5 - перенос работника в следующий календарный год, F8 - присвоить "
    "рабочий период с 01.01 по 31.12");

// Inserts a bold caption at position at and a word-wrapped, selectable value label at at+1, then
// returns the value label for showDetails to fill. Each call takes two positions in the column.
QLabel* detailLine(QWidget* owner, QVBoxLayout* column, int at, const QString& caption, const QString& name) {
    auto* title = new QLabel(caption, owner);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    auto* value = new QLabel(owner);
    value->setObjectName(name);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->insertWidget(at, title);
    column->insertWidget(at + 1, value);
    return value;
}

} // namespace

void attachPersonnelPages(PageHost& host) {
    // Once per window: a second set of handlers would answer every key twice.
    if (host.hostWindow()->findChild<PersonnelPages*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    // The object's parent is the host window, and that parenting is what the findChild check above
    // finds on a second call.
    new PersonnelPages(host);
}

PersonnelPages::PersonnelPages(PageHost& host) : QObject(host.hostWindow()), m_host(host) {
    setObjectName(QStringLiteral("PersonnelPages"));
    // The default chooser shows BrigadeChoice for the current employer and gives nullopt when
    // there is no data module. assignBrigade calls whatever is stored here.
    chooseBrigade = [this]() -> std::optional<int> {
        TDM* dm = m_host.dm();
        return dm ? BrigadeChoice::choose(*dm, session().CurrOrg, m_host.hostWindow()) : std::nullopt;
    };
    if (QWidget* page = host.page(kPersonnelPage))
        extendPersonnelPage(page);
    if (QWidget* page = host.page(kTransfersPage)) {
        // The transfers grid gets only the event filter, and its Enter and Insert keys open the
        // transfers window.
        m_transfersGrid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid9"));
        if (m_transfersGrid)
            m_transfersGrid->installEventFilter(this);
    }
    if (QWidget* page = host.page(kOffencesPage))
        extendOffencesPage(page);
    attachPopup();
    connect(&host.Kadry(), &BrowseQuery::currentChanged, this, &PersonnelPages::showDetails);
    if (QTabWidget* tabs = tabsOf(host.page(kPersonnelPage)))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] { pageShown(tabs->currentWidget()); });
}

void PersonnelPages::extendPersonnelPage(QWidget* page) {
    auto* grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid2"));
    auto* brigade = page->findChild<QLabel*>(QStringLiteral("Lab_Brigada"));
    QWidget* side = brigade ? brigade->parentWidget() : nullptr;
    auto* column = side ? qobject_cast<QVBoxLayout*>(side->layout()) : nullptr;
    // Without the grid, or without a vertical layout on the brigade label's parent, the page is
    // left unchanged. m_kadryGrid then stays null and its keys are not handled.
    if (!grid || !column)
        return;
    m_kadryGrid = grid;
    grid->installEventFilter(this);

    // The help line goes under the list.
    auto* listColumn = new QWidget(page);
    auto* listLayout = new QVBoxLayout(listColumn);
    listLayout->setContentsMargins(0, 0, 0, 0);
    // replaceWidget puts listColumn where the grid stood and returns the old layout item, which is
    // deleted here. The grid itself is added back into listLayout below, between the tool bar and
    // the help line.
    delete page->layout()->replaceWidget(grid, listColumn);
    // The page's tool bar: the birthday list of the working month; other windows add theirs.
    auto* tools = new QWidget(listColumn);
    tools->setObjectName(QStringLiteral("ToolBar_Kadry"));
    auto* toolsLayout = new QHBoxLayout(tools);
    toolsLayout->setContentsMargins(0, 0, 0, 0);
    auto* birthdays = new QToolButton(tools);
    birthdays->setObjectName(QStringLiteral("Btn_Birthdays"));
    birthdays->setText(QStringLiteral("Именинники"));
    birthdays->setToolTip(QStringLiteral("Получить список именинников"));
    connect(birthdays, &QToolButton::clicked, this, [this] {
        if (TDM* dm = m_host.dm())
            printBirthdayList(*dm, m_host.panel(0));
    });
    toolsLayout->addWidget(birthdays);
    listLayout->addWidget(tools, 0, Qt::AlignLeft);
    listLayout->addWidget(grid, 1);
    auto* help = new QLabel(kHelpLine, listColumn);
    help->setObjectName(QStringLiteral("Lab_Help"));
    help->setWordWrap(true);
    listLayout->addWidget(help);

    // What Enter opens: the button's Tag is the mode.
    auto* choice = new QGroupBox(QStringLiteral("по Enter:"), side);
    choice->setObjectName(QStringLiteral("GroupEnter"));
    auto* buttons = new QHBoxLayout(choice);
    const struct {
        const char* name;
        const char* caption;
        int tag;
    } modes[] = {{"EnterPasp", "ФИО, ИНН..", 1},
                 {"EnterStaj", "Стаж", 2},
                 {"EnterMesto", "Местожит.", 3},
                 {"RadioButton1", "Паспорт", 4},
                 {"EnterTabel", "Табель", 5}};
    for (const auto& mode : modes) {
        auto* button = new QRadioButton(QString::fromUtf8(mode.caption), choice);
        button->setObjectName(QString::fromLatin1(mode.name));
        // The Tag property carries the mode number that enterPressed switches on.
        button->setProperty("Tag", mode.tag);
        // The button matching the session's EnterMode starts checked, so the choice carries over
        // between windows.
        button->setChecked(mode.tag == session().EnterMode);
        buttons->addWidget(button);
        const int tag = mode.tag;
        // Only the button being turned on writes the mode. The one turned off at the same moment
        // does not overwrite it.
        connect(button, &QRadioButton::toggled, this, [tag](bool on) {
            if (on)
                session().EnterMode = tag;
        });
    }
    column->insertWidget(0, choice);

    // The detail panel: place of birth, passport and registration address over the brigade.
    const int at = column->indexOf(brigade);
    m_placeOfBirth =
        detailLine(side, column, at, QStringLiteral("Место рождения:"), QStringLiteral("Lab_MestoR"));
    m_passport = detailLine(side, column, at + 2, QStringLiteral("Паспорт:"), QStringLiteral("Lab_Pasp"));
    m_address =
        detailLine(side, column, at + 4, QStringLiteral("Адрес регистрации:"), QStringLiteral("Lab_Adres"));
    auto* brigadeTitle = new QLabel(QStringLiteral("Бригада:"), side);
    QFont bold = brigadeTitle->font();
    bold.setBold(true);
    brigadeTitle->setFont(bold);
    column->insertWidget(column->indexOf(brigade), brigadeTitle);
    column->addStretch();
}

void PersonnelPages::extendOffencesPage(QWidget* page) {
    if (auto* offences = page->findChild<QTableWidget*>(QStringLiteral("Harush"))) {
        // Widths are set for at most the first three columns, and only for columns the table has.
        const int widths[3] = {80, 300, 340};
        for (int i = 0; i < 3 && i < offences->columnCount(); ++i)
            offences->setColumnWidth(i, widths[i]);
    }
}

void PersonnelPages::attachPopup() {
    auto* popup = m_host.hostWindow()->findChild<QMenu*>(QStringLiteral("PopupPersonal"));
    if (!popup)
        return;
    const struct {
        const char* name;
        QString caption;
        std::function<void()> handler;
    } items[] = {
        {"N14", QStringLiteral("поиск по ИНН"), [this] { searchByInn(); }},
        {"N62", QStringLiteral("\"Удалить\" работника из Предприятия"), [this] { removeFromYear(); }},
        {"N81", QStringLiteral("\"Заблокировать\" по причине увольнения"),
         [this] { lockAfterDismissal(true); }},
        {"N82", QStringLiteral("\"Разблокировать\" для редактирования"),
         [this] { lockAfterDismissal(false); }},
    };
    // Handlers are bound by matching each action's text against the captions. An action with a
    // different text gets neither a name nor a handler.
    for (const auto& item : items) {
        for (QAction* action : popup->actions()) {
            if (action->text() != item.caption)
                continue;
            action->setObjectName(QString::fromLatin1(item.name));
            connect(action, &QAction::triggered, this, item.handler);
        }
    }
    // The tip is attached by object name, which the loop above gives only to an action whose text
    // matched.
    for (QAction* action : popup->actions())
        if (action->objectName() == u"N62") {
            action->setStatusTip(
                QStringLiteral("Снятие ошибочно присвоенного признака работы в данный период"));
            action->setToolTip(action->statusTip());
        }
}

// Showing the personnel page resets PeriodPFR to its first entry and focuses the grid. Showing the
// offences page focuses Ur_Kadry and reapplies the column widths.
void PersonnelPages::pageShown(QWidget* page) {
    if (!page)
        return;
    if (page == m_host.page(kPersonnelPage)) {
        if (auto* period = page->findChild<QComboBox*>(QStringLiteral("PeriodPFR")))
            period->setCurrentIndex(0); // "1 полугодие"
        if (m_kadryGrid)
            m_kadryGrid->setFocus();
    } else if (page == m_host.page(kOffencesPage)) {
        if (auto* list = page->findChild<QAbstractItemView*>(QStringLiteral("Ur_Kadry")))
            list->setFocus();
        extendOffencesPage(page);
    }
}

void PersonnelPages::showDetails() {
    // Nothing happens until the detail labels exist. A closed or empty Kadry leaves details empty,
    // which clears the panel.
    if (!m_placeOfBirth || !m_host.page(kPersonnelPage))
        return;
    BrowseQuery& kadry = m_host.Kadry();
    PersonDetails details;
    if (kadry.isOpen() && kadry.rowCount() > 0)
        details = personDetails([&](const QString& column) { return kadry.field(column).toString(); });
    m_placeOfBirth->setText(details.placeOfBirth);
    m_passport->setText(details.passport);
    m_address->setText(details.address);
}

bool PersonnelPages::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses on the two watched grids are handled here, and every other event takes the
    // default path.
    if (event->type() != QEvent::KeyPress || (watched != m_kadryGrid && watched != m_transfersGrid))
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    // On the transfers grid, Enter and Insert open the transfers window and are consumed, while
    // all other keys reach the grid.
    if (watched == m_transfersGrid) {
        if (!enter && key->key() != Qt::Key_Insert)
            return false;
        openTransfers();
        return true;
    }
    // Every listed key is consumed even when the rights check refuses, so the grid never sees it.
    // Unlisted keys go on to the grid.
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterPressed(key->modifiers());
        return true;
    case Qt::Key_Insert:
        if (officeMayChange())
            openCard(TF_Pers::Mode::Adding);
        return true;
    case Qt::Key_F3:
        if (officeMayChange())
            openCard(TF_Pers::Mode::Correcting);
        return true;
    case Qt::Key_F4:
        openPassport(key->modifiers());
        return true;
    case Qt::Key_F5:
        if (officeMayChange())
            carryIntoNextYear();
        return true;
    case Qt::Key_F6:
        askInnApplication();
        return true;
    case Qt::Key_F7:
        assignBrigade();
        return true;
    case Qt::Key_F8:
        if (officeMayChange())
            declareStandardPeriod();
        return true;
    case Qt::Key_F9:
        copyAddressToTaxRecord();
        return true;
    default:
        return false;
    }
}

// Only the exact user names "Admin" and "Kadry" count as office users.
bool PersonnelPages::isOfficeUser() {
    const QString user = session().UserName;
    return user == u"Admin" || user == u"Kadry";
}

// Unlike isOfficeUser, this says kNoRights when it refuses. F6, F7 and F9 check with isOfficeUser
// and stay silent.
bool PersonnelPages::officeMayChange() const {
    if (isOfficeUser())
        return true;
    Dialogs::current().message(kNoRights);
    return false;
}

bool PersonnelPages::refreshAfterWork() const {
    // The first action among the host window's children with this caption decides. Without such an
    // action, nothing is refreshed.
    for (QAction* action : m_host.hostWindow()->findChildren<QAction*>())
        if (action->text() == kRefreshItem)
            return action->isChecked();
    return false;
}

int PersonnelPages::currentKadry() const {
    BrowseQuery& kadry = m_host.Kadry();
    // Gives 0 when Kadry is closed or has no rows, and callers treat 0 as no person selected.
    return kadry.isOpen() && kadry.rowCount() > 0 ? int(kadry.field(QStringLiteral("IDN")).toInt()) : 0;
}

int PersonnelPages::currentPersonal() const {
    BrowseQuery& personal = m_host.Personal();
    // Works like currentKadry but reads the Personal query, which the popup items and the
    // transfers window use.
    return personal.isOpen() && personal.rowCount() > 0 ? int(personal.field(QStringLiteral("IDN")).toInt())
                                                        : 0;
}

QString PersonnelPages::personalName() const {
    BrowseQuery& personal = m_host.Personal();
    return personal.field(QStringLiteral("FAM")).toString().trimmed() + u' ' +
           personal.field(QStringLiteral("IMA")).toString().trimmed() + u' ' +
           personal.field(QStringLiteral("OTCH")).toString().trimmed();
}

void PersonnelPages::openCard(TF_Pers::Mode mode) {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    // Adding needs no selected person, but correcting does.
    if (!dm || (mode == TF_Pers::Mode::Correcting && idn == 0))
        return;
    int saved = 0;
    {
        TF_Pers card(*dm, mode, idn, m_host.hostWindow());
        card.exec();
        saved = card.savedIdn();
    }
    session().SearchText.clear();
    if (refreshAfterWork())
        m_host.RefreshPersonal();
    // The list shows the person just added or corrected, and stands on them.
    if (saved != 0) {
        m_host.RefreshKadry();
        m_host.Kadry().locate(QStringLiteral("IDN"), saved);
    }
}

// Rights are checked once, before the mode is looked at. Modes 2, 3 and 5 open the named host
// window with the current person, and call windowNotReady when the host cannot open it. Mode 4
// with Alt held does nothing, as with F4.
void PersonnelPages::enterPressed(Qt::KeyboardModifiers modifiers) {
    if (!officeMayChange())
        return;
    switch (session().EnterMode) {
    case 1:
        openCard(TF_Pers::Mode::Correcting);
        break;
    case 2:
        if (const int idn = currentKadry(); idn && !m_host.openWindow(QStringLiteral("Стаж"), idn))
            windowNotReady(QStringLiteral("Стаж"));
        break;
    case 3:
        if (const int idn = currentKadry(); idn && !m_host.openWindow(QStringLiteral("КЛАДР"), idn))
            windowNotReady(QStringLiteral("КЛАДР - местожительство"));
        break;
    case 4:
        if (!(modifiers & Qt::AltModifier))
            openPassportWindow();
        break;
    case 5:
        if (const int idn = currentKadry(); idn && !m_host.openWindow(QStringLiteral("Табель"), idn))
            windowNotReady(QStringLiteral("Табель"));
        break;
    default:
        break;
    }
}

void PersonnelPages::openPassport(Qt::KeyboardModifiers modifiers) {
    // Alt is checked before rights, so Alt+F4 never shows the no-rights message.
    if (modifiers & Qt::AltModifier)
        return;
    if (officeMayChange())
        openPassportWindow();
}

void PersonnelPages::openPassportWindow() {
    if (const int idn = currentKadry(); idn && !m_host.openWindow(QStringLiteral("Паспорт"), idn))
        windowNotReady(QStringLiteral("Паспортные данные и прописка"));
}

void PersonnelPages::carryIntoNextYear() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    if (!dm || idn == 0)
        return;
    const Session& s = session();
    // The target is the session year plus one, and the question names that year.
    const int next = s.year() + 1;
    if (!Dialogs::current().confirm(QStringLiteral("Перенести работника в %1 год?").arg(next),
                                    QStringLiteral("Пролонгирование рабочего периода")))
        return;
    YearFlags flags;
    flags.gni = QString();
    // The beep sounds only when the unit succeeded.
    if (dm->runUnit([&](UnitOfWork& unit) { carryIntoYear(unit, idn, next, s.CurrOrg, flags); }))
        QApplication::beep();
}

void PersonnelPages::askInnApplication() {
    if (!isOfficeUser())
        return;
    // The application form is not printed: the question is all there is.
    Dialogs::current().confirm(QStringLiteral("Напечатать Заявление на присвоение ИНН?"),
                               QStringLiteral("Оформление документов"));
}

void PersonnelPages::assignBrigade() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    // This needs an office user, checked silently, plus a data module, a selected person and a
    // chooser. A cancelled choice gives nullopt and changes nothing.
    if (!isOfficeUser() || !dm || idn == 0 || !chooseBrigade)
        return;
    const std::optional<int> brigade = chooseBrigade();
    if (!brigade)
        return;
    // The :: selects the free function assignBrigade rather than this member of the same name. The
    // refresh only follows a successful unit.
    if (dm->runUnit([&](UnitOfWork& unit) { ::assignBrigade(unit, idn, session().CurrOrg, *brigade); })) {
        QApplication::beep();
        // The detail panel names the brigade from the list's row.
        m_host.RefreshKadry();
    }
}

void PersonnelPages::declareStandardPeriod() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    if (!dm || idn == 0)
        return;
    const Session& s = session();
    if (!Dialogs::current().confirm(QStringLiteral("Обьявить период: \"01.01.") + s.CurrYear +
                                        QStringLiteral("\" - \"31.12.") + s.CurrYear + QStringLiteral("\"?"),
                                    QStringLiteral("Стандартный рабочий период")))
        return;
    // The period table is prepared and checked before the unit opens. An exception from either
    // step shows kRollbackMessage, and an existing work period for the person in this year refuses
    // the action, so nothing is written.
    try {
        prepareWorkPeriods(*dm, s.year(), s.CurrOrg);
        if (hasWorkPeriod(*dm, idn, s.year(), s.CurrOrg)) {
            Dialogs::current().message(QStringLiteral("  Операция возможна только при отсутствии записей\r\n"
                                                      "о стаже в данном отчетном периоде.\r\n Откат."));
            return;
        }
    } catch (const std::exception&) {
        Dialogs::current().message(kRollbackMessage);
        return;
    }
    // Two beeps mark success.
    if (dm->runUnit([&](UnitOfWork& unit) { ::declareStandardPeriod(unit, idn, s.year(), s.CurrOrg); })) {
        QApplication::beep();
        QApplication::beep();
    }
}

void PersonnelPages::copyAddressToTaxRecord() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    if (!isOfficeUser() || !dm || idn == 0)
        return;
    const Session& s = session();
    // The address line is read from Kadry's current row at this moment, shown in the question, and
    // that same text is written by the unit.
    const QString address = m_host.Kadry().field(QStringLiteral("AD_PFR")).toString().trimmed();
    if (!Dialogs::current().confirm(QStringLiteral("Перенести строку местожительства: \"") + address +
                                        QStringLiteral("\"?"),
                                    QStringLiteral("Перенос местожительства")))
        return;
    try {
        // As in declareStandardPeriod, a failure to prepare the tax table stops the action before
        // the unit opens.
        prepareTaxRecords(*dm, s.year(), s.CurrOrg);
    } catch (const std::exception&) {
        Dialogs::current().message(kRollbackMessage);
        return;
    }
    dm->runUnit([&](UnitOfWork& unit) { ::copyAddressToTaxRecord(unit, idn, s.year(), s.CurrOrg, address); });
}

void PersonnelPages::openTransfers() {
    TDM* dm = m_host.dm();
    // The transfers window works on Personal's current person, not Kadry's, and shows that
    // person's full name.
    const int idn = currentPersonal();
    if (!dm || idn == 0)
        return;
    TF_Perevod window(*dm, idn, personalName(), m_host.hostWindow());
    window.exec();
}

void PersonnelPages::searchByInn() {
    BrowseQuery& personal = m_host.Personal();
    if (!personal.isOpen())
        return;
    const std::optional<QString> answer =
        Dialogs::current().input(QStringLiteral("Поиск по ИНН"), QStringLiteral("введите ИНН"), kInnPrefix);
    if (!answer)
        return;
    // At most the first 12 characters of the answer are matched as a prefix of INN, starting from
    // the current row, and the row found becomes current.
    personal.setCurrentRow(findPrefixRow(personal.model()->table(), QStringLiteral("INN"), answer->left(12),
                                         personal.currentRow()));
}

void PersonnelPages::removeFromYear() {
    TDM* dm = m_host.dm();
    const int idn = currentPersonal();
    if (!dm || idn == 0)
        return;
    if (!Dialogs::current().confirm(
            QStringLiteral("Вы уверены, что хотите убрать работника из текущего года?")))
        return;
    const Session& s = session();
    // On failure nothing more happens. On success the user is told it is done and Personal is
    // refreshed.
    if (!dm->runUnit([&](UnitOfWork& unit) { ::removeFromYear(unit, idn, s.year(), s.CurrOrg); }))
        return;
    Dialogs::current().message(kDone);
    m_host.RefreshPersonal();
}

void PersonnelPages::lockAfterDismissal(bool lock) {
    TDM* dm = m_host.dm();
    const int idn = currentPersonal();
    if (!dm || idn == 0)
        return;
    const QString name = personalName();
    // The password comes first and the confirmation second, and refusing either one stops the
    // action before any change.
    if (!askPassword(Secret::EmployeeLock, QStringLiteral("Внимание! Введите пароль:"),
                     (lock ? QStringLiteral("Блокируется: ") : QStringLiteral("Разблокируется: ")) + name))
        return;
    const QString question =
        lock ? QStringLiteral("Вы уверены, что хотите Закрыть для редактирования работника ")
             : QStringLiteral("Вы уверены, что хотите Открыть для редактирования работника ");
    if (!Dialogs::current().confirm(question + QStringLiteral("\r\n") + name + u'?'))
        return;
    const Session& s = session();
    // One unit serves both directions: lock calls lockAfterDismissal, otherwise
    // unlockAfterDismissal runs.
    const bool done = dm->runUnit([&](UnitOfWork& unit) {
        if (lock)
            ::lockAfterDismissal(unit, idn, s.year(), s.CurrOrg);
        else
            unlockAfterDismissal(unit, idn, s.year(), s.CurrOrg);
    });
    if (done)
        Dialogs::current().message(kDone);
}
