#include "admin/reference/reference_pages.h"

#include "admin/reference/reference_model.h"
#include "admin/reference/reference_store.h"
#include "app/grid_model.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableView>

AdminReferencePage::AdminReferencePage(PageHost& host, QTabWidget* inner, QWidget* tab)
    : QObject(tab), m_host(host), m_model(new ReferenceModel(this)) {
    m_combo = new QComboBox(tab);
    m_combo->setObjectName(QStringLiteral("ComboBox_Spr"));
    m_combo->addItems({QStringLiteral("Организации"), QStringLiteral("Тарифы (ПФР, ФСС и т.п.)")});
    m_combo->setCurrentIndex(-1);
    m_grid = new QTableView(tab);
    m_grid->setObjectName(QStringLiteral("DBGrid_Spr"));
    m_grid->setModel(m_model);
    tab->layout()->addWidget(m_combo);
    tab->layout()->addWidget(m_grid);
    connect(m_combo, &QComboBox::textActivated, this, &AdminReferencePage::choose);
    connect(inner, &QTabWidget::currentChanged, this, [this, inner, tab](int index) {
        if (inner->widget(index) != tab)
            release();
    });
}

void AdminReferencePage::choose(const QString& entry) {
    release();
    if (const ReferenceTable* table = referenceTableFor(entry))
        m_current = table;
    TDM* dm = m_host.dm();
    if (!m_current || !dm || !dm->Database.isOpen())
        return;
    const ReferenceTable* ref = m_current;
    try {
        m_model->setTable(readReference(*dm, *ref), ref->readOnly,
                          [this, ref](const fb::Table& read, int row, const QString& column, const QString& text) {
                              TDM* dm = m_host.dm();
                              return dm && postReferenceValue(*dm, *ref, read, row, column, text);
                          });
    } catch (const fb::DbError& error) {
        showReadFailure(ref->table, error);
    }
    m_grid->repaint();
}

void AdminReferencePage::release() { m_model->clear(); }

MainReferencePage::MainReferencePage(PageHost& host, QWidget* page)
    : QObject(page), m_host(host), m_page(page), m_model(new GridModel(this)) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Выбор справочника:"), page));
    m_combo = new QComboBox(page);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->addItems({QStringLiteral("Бригады (наим. фильтра)"), QStringLiteral("Артикулы"),
                       QStringLiteral("Тарифы ПФР и ЕСН"), QStringLiteral("Персонал (общий)")});
    m_combo->setCurrentIndex(-1);
    row->addWidget(m_combo);
    row->addStretch();
    static_cast<QBoxLayout*>(page->layout())->addLayout(row);
    auto* grid = new QTableView(page);
    grid->setObjectName(QStringLiteral("DBGrid_Ref"));
    grid->setModel(m_model);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    page->layout()->addWidget(grid);
    connect(m_combo, &QComboBox::textActivated, this, &MainReferencePage::choose);
}

void MainReferencePage::choose(const QString& entry) {
    m_model->clear();
    TDM* dm = m_host.dm();
    if (entry.trimmed() == u"Бригады (наим. фильтра)" && dm && dm->Database.isOpen()) {
        try {
            m_model->setTable(dm->Temp.fetchAll(QStringLiteral("select * from spr_univer where reference=5")));
            dm->Temp.close();
        } catch (const fb::DbError& error) {
            showReadFailure(QStringLiteral("справочник бригад"), error);
        }
    }
    m_page->repaint();
}
