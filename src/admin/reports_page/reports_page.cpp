#include "admin/reports_page/reports_page.h"

#include "admin/birthdays_report.h"
#include "app/grid_model.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "data/TDM.h"

#include <QAction>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

ReportsPage::ReportsPage(PageHost& host, QWidget* page)
    : QObject(page), m_host(host), m_page(page), m_model(new GridModel(this)) {
    m_model->setColumns({{QStringLiteral("INFO"), QStringLiteral("описание"), 600}});
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("DBGrid_Reports"));
    m_grid->setModel(m_model);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->installEventFilter(this);
    page->layout()->addWidget(m_grid);
    page->layout()->addWidget(new QLabel(QStringLiteral("Enter - печать"), page));
    auto* birthdays = new QPushButton(QStringLiteral("Список именинников месяца"), page);
    birthdays->setObjectName(QStringLiteral("Btn_Birthdays"));
    birthdays->setToolTip(QStringLiteral("Получить список именинников"));
    connect(birthdays, &QPushButton::clicked, this, [this] {
        if (TDM* dm = m_host.dm(); dm && dm->Database.isOpen())
            printBirthdayList(*dm, m_host.panel(0));
    });
    page->layout()->addWidget(birthdays);

    if (QTabWidget* tabs = tabsOf(page)) {
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs](int index) {
            if (tabs->widget(index) == m_page)
                shown();
            else
                left();
        });
        if (QAction* item = host.menuAction(QStringLiteral("Отчеты и статистика")))
            connect(item, &QAction::triggered, this, [this, tabs] { tabs->setCurrentWidget(m_page); });
    }
}

void ReportsPage::shown() {
    TDM* dm = m_host.dm();
    if (!dm || !dm->Database.isOpen())
        return;
    try {
        m_model->setTable(dm->Temp.fetchAll(QStringLiteral("select * from reports")));
        dm->Temp.close();
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("список отчетов"), error);
    }
}

void ReportsPage::left() { m_model->clear(); }

bool ReportsPage::eventFilter(QObject* watched, QEvent* event) {
    // Enter prints the chosen report; none of the stored reports has a printing routine yet.
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return QObject::eventFilter(watched, event);
}
