/*
 * Lists the reports the page can print and starts the chosen one. The list is rebuilt each time
 * the page's tab becomes current and is cleared when another tab is chosen. The built-in reports
 * come first under negative keys, then the rows of REPORTS. print looks up the row's IDN among the
 * built-in keys: the birthday list prints directly, and the others trigger their menu action.
 * Enter, through the event filter, and a double click both end in print.
 */
#include "admin/reports_page/reports_page.h"

#include "admin/birthdays_report.h"
#include "app/grid_model.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "data/TDM.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {

// The reports the program prints, listed first: each runs the command of its menu item (or its
// button), so the page and the menu print the same form.
struct ProgramReport {
    int key; // below 0: never the IDN of a stored report
    QString description;
    QString menuItem; // empty: the birthday list
};

const QList<ProgramReport>& programReports() {
    // Built once. The keys -1…-4 are what print compares against the IDN column of the selected
    // row.
    static const QList<ProgramReport> reports{
        {-1, QStringLiteral("Список именинников месяца (месяц - кнопками месяцев)"), QString()},
        {-2, QStringLiteral("Выработка по артикулам за месяц"), QStringLiteral("Выработка по артикулам за месяц")},
        {-3, QStringLiteral("Шахматка ФИО-Артикул (выработка бригады за месяц)"),
         QStringLiteral("Шахматка ФИО-Артикул")},
        {-4, QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам"),
         QStringLiteral("Расчет взносов в ПФР в пропорции ЗП и перечисленным суммам")},
    };
    return reports;
}

} // namespace

ReportsPage::ReportsPage(PageHost& host, QWidget* page)
    : QObject(page), m_host(host), m_page(page), m_model(new GridModel(this)) {
    // Only INFO is shown; the IDN column stays in the table for print to read through value(row,
    // "IDN").
    m_model->setColumns({{QStringLiteral("INFO"), QStringLiteral("описание"), 600}});
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("DBGrid_Reports"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    // Enter is taken here, before the view handles the key itself.
    m_grid->installEventFilter(this);
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { print(index.row()); });
    page->layout()->addWidget(m_grid);
    page->layout()->addWidget(new QLabel(QStringLiteral("Enter - печать"), page));
    auto* birthdays = new QPushButton(QStringLiteral("Список именинников месяца"), page);
    birthdays->setObjectName(QStringLiteral("Btn_Birthdays"));
    birthdays->setToolTip(QStringLiteral("Получить список именинников"));
    connect(birthdays, &QPushButton::clicked, this, [this] {
        // Without an open database the button does nothing.
        if (TDM* dm = m_host.dm(); dm && dm->Database.isOpen())
            printBirthdayList(*dm, m_host.panel(0));
    });
    page->layout()->addWidget(birthdays);

    // When the page does not sit in a tab widget, neither tab switches nor the menu item refresh
    // it.
    if (QTabWidget* tabs = tabsOf(page)) {
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
            if (tabs->widget(index) == m_page)
                shown();
            else
                left();
        });
        // Choosing the menu item while the page is already current fires no currentChanged, so
        // shown() is called directly; otherwise switching the tab leads to shown() through the
        // handler above.
        if (QAction* item = host.menuAction(QStringLiteral("Отчеты и статистика")))
            connect(item, &QAction::triggered, this, [this, tabs] {
                if (tabs->currentWidget() == m_page)
                    shown();
                else
                    tabs->setCurrentWidget(m_page);
            });
    }
}

void ReportsPage::shown() {
    fb::Table list;
    // The stored rows are pushed in as fetched, so "idn, info" must stay in this column order.
    list.columns = {QStringLiteral("IDN"), QStringLiteral("INFO")};
    for (const ProgramReport& r : programReports())
        list.rows.push_back({fb::Value(r.key), fb::Value(r.description)});
    TDM* dm = m_host.dm();
    if (dm && dm->Database.isOpen()) {
        try {
            const fb::Table stored = dm->Temp.fetchAll(QStringLiteral("select idn, info from reports order by idn"));
            dm->Temp.close();
            for (const fb::Row& row : stored.rows)
                list.rows.push_back(row);
        } catch (const fb::DbError& error) {
            dm->Temp.close();
            showReadFailure(QStringLiteral("список отчетов"), error);
        }
    }
    m_model->setTable(std::move(list));
    // A selected first row gives Enter something to print straight away.
    if (m_model->rowCount() > 0)
        m_grid->selectRow(0);
}

void ReportsPage::left() { m_model->clear(); }

void ReportsPage::print(int row) {
    if (row < 0 || row >= m_model->rowCount())
        return;
    // Example: the first row carries IDN -1, whose menuItem is empty, so the birthday list prints.
    const int key = int(m_model->value(row, QStringLiteral("IDN")).toInt());
    for (const ProgramReport& r : programReports()) {
        if (r.key != key)
            continue;
        if (r.menuItem.isEmpty()) {
            if (TDM* dm = m_host.dm(); dm && dm->Database.isOpen())
                printBirthdayList(*dm, m_host.panel(0));
            return;
        }
        QAction* item = m_host.menuAction(r.menuItem);
        // A missing or disabled menu item gets a message instead of a silent no-op.
        if (item && item->isEnabled())
            item->trigger();
        else
            Dialogs::current().message(QStringLiteral("Отчет \"") + r.description +
                                       QStringLiteral("\" в этом режиме работы недоступен."));
        return;
    }
    // A report stored in the database names a form of an older program: nothing prints it here.
    Dialogs::current().message(QStringLiteral("Для отчета \"") +
                               m_model->value(row, QStringLiteral("INFO")).toString().trimmed() +
                               QStringLiteral("\" программа печати не задана."));
}

bool ReportsPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // With no current row, row() is -1 and print returns at once.
            print(m_grid->currentIndex().row());
            // Returning true keeps the view from also acting on Enter.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
