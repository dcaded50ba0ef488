/*
 * Connects the work-history features to the main window. It opens the "Стаж" dialog for an
 * employee and fills the two period grids from the employee currently selected in the personnel
 * list. It also serves the conversion grid's pop-up menu and turns Delete on either grid into a
 * confirmed deletion. A single WorkHistoryPages, owned by the host window, holds the grid models.
 * Every change runs as one dm->runUnit call, and the shown list is reloaded afterwards. Lists load
 * only for the tab that is shown, whenever the personnel row or the tab changes.
 */
#include "personnel/staj/work_history_pages.h"

#include "app/browse_query.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"
#include "personnel/staj/TF_Staj.h"
#include "personnel/staj/conversion_export.h"
#include "personnel/staj/conversion_store.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {

const QString kPersonnelPage = QStringLiteral("Отдел кадров");
const QString kOldPage = QStringLiteral("ПФР - стаж до 2002 г.");
const QString kConversionPage = QStringLiteral("\"Конвертация\"-стаж");
const QString kNoFactoryPeriod = QStringLiteral("Не найдено записей о стаже в фабрике \"Дальвер\". Откат.");

const QList<GridColumn> kOldColumns = {
    {QStringLiteral("ID"), QStringLiteral("№ п/п"), 45},        {QStringLiteral("B_DATE"), QStringLiteral("начало"), 80},
    {QStringLiteral("E_DATE"), QStringLiteral("конец"), 80},    {QStringLiteral("ORG"), QStringLiteral("организация"), 220},
    {QStringLiteral("PROF"), QStringLiteral("профессия"), 160}, {QStringLiteral("DOC_NOM"), QStringLiteral("№ спр."), 55},
    {QStringLiteral("DOC_DATE"), QStringLiteral("Дата справки"), 85},
};

const QList<GridColumn> kConversionColumns = {
    {QStringLiteral("ID"), QStringLiteral("№"), 35},           {QStringLiteral("B_DATE"), QStringLiteral("начало"), 80},
    {QStringLiteral("E_DATE"), QStringLiteral("конец"), 80},   {QStringLiteral("ORG1"), QStringLiteral("организация"), 200},
    {QStringLiteral("PROF1"), QStringLiteral("профессия"), 150}, {QStringLiteral("VIDDE"), QStringLiteral("вид деят."), 75},
    {QStringLiteral("TERR"), QStringLiteral("терр."), 40},     {QStringLiteral("KOEF"), QStringLiteral("коэф."), 45},
    {QStringLiteral("TRUD"), QStringLiteral("усл. труда"), 60}, {QStringLiteral("STOSN"), QStringLiteral("стаж-осн."), 60},
    {QStringLiteral("VSOSN"), QStringLiteral("выслуга-осн."), 70}, {QStringLiteral("KPOS"), QStringLiteral("КПС"), 110},
};

QAction* menuItem(QMenu* menu, const char* name, const QString& caption) {
    QAction* action = menu->addAction(caption);
    action->setObjectName(QString::fromLatin1(name));
    return action;
}

} // namespace

void attachWorkHistory(PageHost& host) {
    // Calling this again is harmless: an existing WorkHistoryPages directly under the host window
    // means the pages are already bound. The new object is parented to that window, which owns it.
    if (host.hostWindow()->findChild<WorkHistoryPages*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    new WorkHistoryPages(host);
}

// A page or grid the host does not have is simply left unbound, and the QPointer members stay
// null, which showPeriods and the delete handlers check.
WorkHistoryPages::WorkHistoryPages(PageHost& host) : QObject(host.hostWindow()), m_host(host) {
    setObjectName(QStringLiteral("WorkHistoryPages"));
    m_old.setColumns(kOldColumns);
    m_conversion.setColumns(kConversionColumns);
    // The host calls this with an employee's IDN when the "Стаж" window is asked for.
    host.registerWindow(QStringLiteral("Стаж"), [this](int idn) { openPeriods(idn); });
    bindOldPage(host.page(kOldPage));
    bindConversionPage(host.page(kConversionPage));
    connect(&host.Kadry(), &BrowseQuery::currentChanged, this, &WorkHistoryPages::showPeriods);
    // Both pages are taken to sit in the same tab widget, so the tab bar of whichever page exists
    // serves both.
    if (QTabWidget* tabs = tabsOf(m_oldPage ? m_oldPage.data() : m_conversionPage.data()))
        connect(tabs, &QTabWidget::currentChanged, this, &WorkHistoryPages::showPeriods);
}

void WorkHistoryPages::openPeriods(int idn) {
    TDM* dm = m_host.dm();
    if (!dm || idn == 0)
        return;
    QString period;
    // The personnel page's PeriodPFR choice, when present, is passed to the dialog as the
    // reporting period. Otherwise the text stays empty.
    if (QWidget* page = m_host.page(kPersonnelPage))
        if (auto* choice = page->findChild<QComboBox*>(QStringLiteral("PeriodPFR")))
            period = choice->currentText();
    // The session year's period table is created before the dialog opens, in a unit of its own. If
    // that fails, the rollback message is shown and no window opens.
    try {
        staj::preparePeriods(*dm, session().year());
    } catch (const std::exception&) {
        Dialogs::current().message(kRollbackMessage);
        return;
    }
    // Modal: the call returns only when the dialog is closed.
    TF_Staj window(*dm, idn, period, m_host.hostWindow());
    window.exec();
}

void WorkHistoryPages::bindOldPage(QWidget* page) {
    if (!page)
        return;
    m_oldPage = page;
    // The grid is found by object name; without it the page keeps no model, menu or Delete
    // handling.
    m_oldGrid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid7"));
    if (!m_oldGrid)
        return;
    m_oldGrid->setModel(&m_old);
    m_oldGrid->installEventFilter(this);
    // "Печатать" prints nothing.
    auto* menu = new QMenu(m_oldGrid);
    menuItem(menu, "N4", QStringLiteral("Печатать"));
    m_oldGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position arrives in viewport coordinates, so it is mapped from the viewport. With menu
    // as the context, the connection ends when the menu, a child of the grid, is destroyed.
    connect(m_oldGrid, &QWidget::customContextMenuRequested, menu,
            [menu, grid = m_oldGrid.data()](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    for (auto* grid : page->findChildren<QTableView*>())
        grid->setTabKeyNavigation(false); // Tab goes from one grid to the other
}

void WorkHistoryPages::bindConversionPage(QWidget* page) {
    if (!page)
        return;
    m_conversionPage = page;
    m_conversionGrid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid8"));
    if (!m_conversionGrid)
        return;
    m_conversionGrid->setModel(&m_conversion);
    m_conversionGrid->installEventFilter(this);
    auto* menu = new QMenu(m_conversionGrid);
    menu->setObjectName(QStringLiteral("PopupKorrStaj"));
    // Presets 0, 1 and 2 add the first period, the second period, or both, for the current
    // employee.
    connect(menuItem(menu, "InsStaj1", QStringLiteral("Добавить \"01.01.1993-14.03.2000 - АООТ Дальвер\" ?")),
            &QAction::triggered, this, [this] { addPresets(0); });
    connect(menuItem(menu, "InsStaj2", QStringLiteral("Добавить \"15.03.2000-31.12.2001 - ОАО Дальвер\" ?")),
            &QAction::triggered, this, [this] { addPresets(1); });
    connect(menuItem(menu, "InsStaj3", QStringLiteral("Добавить оба периода ?")), &QAction::triggered, this,
            [this] { addPresets(2); });
    menu->addSeparator();
    connect(menuItem(menu, "N9", QStringLiteral("Скорректировать номера стажа")), &QAction::triggered, this,
            &WorkHistoryPages::renumber);
    connect(menuItem(menu, "N10", QStringLiteral("Сколько заполнено?")), &QAction::triggered, this,
            &WorkHistoryPages::countCompleted);
    connect(menuItem(menu, "DBF1", QStringLiteral("Экпорт в DBF")), &QAction::triggered, this,
            &WorkHistoryPages::exportFiles);
    m_conversionGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_conversionGrid, &QWidget::customContextMenuRequested, menu,
            [menu, grid = m_conversionGrid.data()](const QPoint& at) { menu->popup(grid->viewport()->mapToGlobal(at)); });
    for (auto* grid : page->findChildren<QTableView*>())
        grid->setTabKeyNavigation(false);
}

int WorkHistoryPages::currentKadry() const {
    BrowseQuery& kadry = m_host.Kadry();
    // 0 stands for "no employee" whenever the list is closed or empty, and every handler treats it
    // as nothing to do.
    return kadry.isOpen() && kadry.rowCount() > 0 ? int(kadry.field(QStringLiteral("IDN")).toInt()) : 0;
}

int WorkHistoryPages::currentRow(QAbstractItemView* grid) const {
    // -1 when there is nothing to act on; a grid with rows but no current index counts as its
    // first row.
    if (!grid || grid->model()->rowCount() == 0)
        return -1;
    const QModelIndex i = grid->currentIndex();
    return i.isValid() ? i.row() : 0;
}

void WorkHistoryPages::showPeriods() {
    TDM* dm = m_host.dm();
    QTabWidget* tabs = tabsOf(m_oldPage ? m_oldPage.data() : m_conversionPage.data());
    if (!dm || !tabs)
        return;
    // Only the shown page is loaded; the other one reloads when its tab is chosen, through the
    // currentChanged connection.
    QWidget* shown = tabs->currentWidget();
    const int idn = currentKadry();
    try {
        // With no employee selected, the grid is emptied instead of keeping the previous
        // employee's periods.
        if (shown && shown == m_oldPage)
            m_old.setTable(idn ? staj::oldPeriods(*dm, idn) : fb::Table());
        else if (shown && shown == m_conversionPage)
            m_conversion.setTable(idn ? staj::conversionPeriods(*dm, idn) : fb::Table());
    } catch (const fb::DbError&) {
        // A list that cannot be read stays empty; the next row change tries again.
    }
}

void WorkHistoryPages::addPresets(int which) {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    if (!dm || idn == 0)
        return;
    // Any value other than 0 or 1 means both periods.
    const staj::Preset preset = which == 0 ? staj::Preset::First : which == 1 ? staj::Preset::Second : staj::Preset::Both;
    // found stays true unless addPresetPeriods runs and reports false, so the missing-period
    // message appears only in that case. The list is reloaded either way.
    bool found = true;
    dm->runUnit([&](UnitOfWork& unit) { found = staj::addPresetPeriods(unit, idn, preset); });
    if (!found)
        Dialogs::current().message(kNoFactoryPeriod);
    showPeriods();
}

void WorkHistoryPages::renumber() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    const int row = currentRow(m_conversionGrid);
    if (!dm || idn == 0 || row < 0)
        return;
    // Renumbering covers the current employee's periods of the organisation in the selected row's
    // ORG column.
    const int org = int(m_conversion.value(row, QStringLiteral("ORG")).toInt());
    dm->runUnit([&](UnitOfWork& unit) { staj::renumberConversion(unit, idn, org); });
    showPeriods();
}

void WorkHistoryPages::countCompleted() {
    TDM* dm = m_host.dm();
    if (!dm)
        return;
    try {
        // The count is read outside any unit; a database error shows the rollback message instead.
        Dialogs::current().message(QStringLiteral("Заполнено - %1 чел.").arg(staj::completedEmployees(*dm)));
    } catch (const fb::DbError&) {
        Dialogs::current().message(kRollbackMessage);
    }
}

void WorkHistoryPages::exportFiles() {
    TDM* dm = m_host.dm();
    if (!dm)
        return;
    const staj::ConversionExportResult result = staj::writeConversionFiles(*dm, staj::sessionConversionRequest());
    // On failure, the error follows the rollback message, plus the report when some employees were
    // left out.
    if (!result.ok()) {
        QString text = kRollbackMessage + QStringLiteral("\r\n") + result.error;
        if (!result.leftOut.isEmpty())
            text += QStringLiteral("\r\n") + staj::conversionReport(result);
        Dialogs::current().message(text);
        return;
    }
    // Nine beeps signal a finished export.
    for (int i = 0; i < 9; ++i)
        QApplication::beep();
    // Names shortened or cut, people left out: the clerk sees each.
    if (const QString report = staj::conversionReport(result); !report.isEmpty())
        Dialogs::current().message(report);
}

void WorkHistoryPages::deleteOldPeriod() {
    TDM* dm = m_host.dm();
    const int idn = currentKadry();
    const int row = currentRow(m_oldGrid);
    // Nothing happens without an employee, a row and the clerk's confirmation, which is asked
    // last.
    if (!dm || idn == 0 || row < 0 || !Dialogs::current().confirm(QStringLiteral("Удалить строку стажа?")))
        return;
    const int id = int(m_old.value(row, QStringLiteral("ID")).toInt());
    dm->runUnit([&](UnitOfWork& unit) { staj::removeOldPeriod(unit, idn, id); });
    // The personnel list is refreshed before the periods, so showPeriods reads the employee that
    // is current after the refresh.
    m_host.RefreshKadry();
    showPeriods();
}

void WorkHistoryPages::deleteConversionPeriod() {
    TDM* dm = m_host.dm();
    const int row = currentRow(m_conversionGrid);
    if (!dm || row < 0 || !Dialogs::current().confirm(QStringLiteral("Удалить строку стажа?")))
        return;
    // A conversion period is removed by its UN value alone, so this deletion needs no selected
    // employee.
    const int un = int(m_conversion.value(row, QStringLiteral("UN")).toInt());
    dm->runUnit([&](UnitOfWork& unit) { staj::removeConversionPeriod(unit, un); });
    m_host.RefreshKadry();
    showPeriods();
}

bool WorkHistoryPages::eventFilter(QObject* watched, QEvent* event) {
    // Delete on either bound grid is handled here and consumed; every other key and event goes on
    // to the grid.
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        if (watched == m_oldGrid) {
            deleteOldPeriod();
            return true;
        }
        if (watched == m_conversionGrid) {
            deleteConversionPeriod();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
