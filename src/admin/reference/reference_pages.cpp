/*
 * Builds two reference pages. AdminReferencePage lets the administrator pick one of two tables
 * from a combo box. It loads the table into a ReferenceModel with Russian titles and a post
 * callback that writes each edited cell to the database, and it drops the rows when its inner tab
 * is left. MainReferencePage shows one of four read-only references, read for the session's
 * working year and current employer. It reads the reference again each time its tab becomes
 * current, so it reflects the session at that moment. Both pages clear their grid first, so a
 * failed read leaves the grid empty and reports the failure.
 */
#include "admin/reference/reference_pages.h"

#include "admin/reference/reference_model.h"
#include "admin/reference/reference_store.h"
#include "app/grid_model.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "app/signin/employer_grid.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>

namespace {

// The Russian titles of the administrator's two tables; a column left out shows its name.
QHash<QString, QString> adminReferenceTitles(const QString& table) {
    QHash<QString, QString> titles;
    // Employer titles come from employerColumns without any bracketed tail: section(" (", 0, 0)
    // keeps the text before the first " (", so "ИНН (10 цифр)" would become "ИНН".
    if (table == u"RABOTODAT") {
        for (const EmployerColumn& c : employerColumns())
            titles.insert(c.field, c.title.section(QStringLiteral(" ("), 0, 0));
        const std::pair<const char*, const char*> more[] = {
            {"KPP", "КПП"},
            {"NUMBER", "номер"},
            {"CODERAION", "код района"},
            {"TYPE_NALOG", "режим налога"},
            {"TELEFON", "телефон"},
            {"OKATO", "ОКАТО"},
            {"FCC_REG", "рег. № в ФСС"},
            {"FCC_PODCH", "код подчин. ФСС"},
            {"SB_BANK", "банк"},
            {"SB_NAIM", "получатель в банке"},
            {"SB_OGRN", "ОГРН"},
            {"SB_SCHET", "счет"},
            {"SB_DOG", "договор с банком"},
            {"SB_DATA", "дата договора"},
            {"SB_NOMER", "номер в банке"},
            {"SB_NOMER_FILE", "№ файла реестра"},
        };
        // These are inserted after the employer columns, and QHash::insert replaces existing keys.
        // A field present in both lists therefore takes the title given here.
        for (const auto& [field, title] : more)
            titles.insert(QString::fromLatin1(field), QString::fromUtf8(title));
    } else if (table == u"TYPE_STRAH") {
        const std::pair<const char*, const char*> columns[] = {
            {"IDN", "группа"},
            {"GOD", "год"},
            {"POL", "пол"},
            {"DATE_START", "рожд. с"},
            {"DATE_END", "рожд. по"},
            {"STRAH", "ПФР страх."},
            {"NAKOP", "ПФР накоп."},
            {"POROG", "предельная база"},
            {"SUM_POROG", "сумма порога"},
            {"PROC_POROG", "% свыше порога"},
            {"SUM_POROG_NAKOP", "сумма порога (накоп.)"},
            {"PROC_POROG_NAKOP", "% свыше порога (накоп.)"},
            {"FCC", "ФСС"},
            {"FCC_100", "ФСС свыше базы"},
            {"FOMC", "ФФОМС"},
            {"FOMC_100", "ФФОМС свыше базы"},
            {"TOMC", "ТФОМС"},
            {"TOMC_100", "ТФОМС свыше базы"},
            {"FED_B", "фед. бюджет"},
            {"FCC_NP", "ФСС (несч. случаи)"},
            {"TYPE_NALOG", "режим налога"},
        };
        for (const auto& [field, title] : columns)
            titles.insert(QString::fromLatin1(field), QString::fromUtf8(title));
    }
    return titles;
}

} // namespace

AdminReferencePage::AdminReferencePage(PageHost& host, QTabWidget* inner, QWidget* tab)
    : QObject(tab), m_host(host), m_model(new ReferenceModel(this)) {
    m_combo = new QComboBox(tab);
    m_combo->setObjectName(QStringLiteral("ComboBox_Spr"));
    m_combo->addItems({QStringLiteral("Организации"), QStringLiteral("Тарифы (ПФР, ФСС и т.п.)")});
    // The combo starts with no entry selected, so the grid stays empty until the user picks one.
    m_combo->setCurrentIndex(-1);
    m_grid = new QTableView(tab);
    m_grid->setObjectName(QStringLiteral("DBGrid_Spr"));
    m_grid->setModel(m_model);
    tab->layout()->addWidget(m_combo);
    tab->layout()->addWidget(m_grid);
    connect(m_combo, &QComboBox::textActivated, this, &AdminReferencePage::choose);
    // Leaving the tab clears the model to drop the loaded rows. Choosing an entry again reads them
    // afresh.
    connect(inner, &QTabWidget::currentChanged, this, [this, inner, tab](int index) {
        if (inner->widget(index) != tab)
            release();
    });
}

void AdminReferencePage::choose(const QString& entry) {
    // The grid is cleared first, so a failed read or a closed database leaves it empty.
    release();
    // An entry that names no table keeps the previous m_current, so the previous table is read
    // again.
    if (const ReferenceTable* table = referenceTableFor(entry))
        m_current = table;
    TDM* dm = m_host.dm();
    if (!m_current || !dm || !dm->Database.isOpen())
        return;
    const ReferenceTable* ref = m_current;
    // Titles are set before the read, so they stay in place even when the read throws.
    m_model->setTitles(adminReferenceTitles(ref->table));
    try {
        m_model->setTable(readReference(*dm, *ref), ref->readOnly,
                          [this, ref](const fb::Table& read, int row, const QString& column, const QString& text) {
                              // The data module is asked again at edit time, because the
                              // connection may have changed since the read. With no data module
                              // the edit is refused and the cell keeps its value.
                              TDM* dm = m_host.dm();
                              return dm && postReferenceValue(*dm, *ref, read, row, column, text);
                          });
    } catch (const fb::DbError& error) {
        showReadFailure(ref->table, error);
    }
    m_grid->repaint();
}

void AdminReferencePage::release() { m_model->clear(); }

namespace {

// The columns of each reference of the main page, under Russian titles.
QList<GridColumn> mainReferenceColumns(MainReference which) {
    // Each entry gives a field name, its Russian title and a starting width in pixels.
    switch (which) {
    case MainReference::Brigades:
        return {{QStringLiteral("NOMER"), QStringLiteral("№"), 50},
                {QStringLiteral("NAIM"), QStringLiteral("Бригада"), 260},
                {QStringLiteral("IDN"), QStringLiteral("идн"), 60}};
    case MainReference::Articles:
        return {{QStringLiteral("IDN"), QStringLiteral("идн"), 60},
                {QStringLiteral("NAIM"), QStringLiteral("Артикул"), 220},
                {QStringLiteral("GRP"), QStringLiteral("Группа"), 150},
                {QStringLiteral("OPER"), QStringLiteral("Операция"), 120},
                {QStringLiteral("NORMA"), QStringLiteral("Норма, мин"), 80},
                {QStringLiteral("RASC"), QStringLiteral("Расценка, р."), 90},
                {QStringLiteral("DATA_START"), QStringLiteral("Действует с"), 90},
                {QStringLiteral("DATA_END"), QStringLiteral("по"), 90}};
    case MainReference::Rates:
        return {{QStringLiteral("IDN"), QStringLiteral("Группа"), 60},
                {QStringLiteral("POL"), QStringLiteral("Пол"), 40},
                {QStringLiteral("TYPE_NALOG"), QStringLiteral("Режим налога"), 90},
                {QStringLiteral("STRAH"), QStringLiteral("ПФР страх., %"), 90},
                {QStringLiteral("NAKOP"), QStringLiteral("ПФР накоп., %"), 90},
                {QStringLiteral("FED_B"), QStringLiteral("Фед. бюджет, %"), 100},
                {QStringLiteral("FCC"), QStringLiteral("ФСС, %"), 70},
                {QStringLiteral("FCC_NP"), QStringLiteral("ФСС (несч. случаи), %"), 130},
                {QStringLiteral("FOMC"), QStringLiteral("ФФОМС, %"), 80},
                {QStringLiteral("TOMC"), QStringLiteral("ТФОМС, %"), 80},
                {QStringLiteral("POROG"), QStringLiteral("Предельная база, р."), 130}};
    case MainReference::Personnel:
        return {{QStringLiteral("IDN"), QStringLiteral("идн"), 50},
                {QStringLiteral("FAM"), QStringLiteral("Фамилия"), 130},
                {QStringLiteral("IMA"), QStringLiteral("Имя"), 100},
                {QStringLiteral("OTCH"), QStringLiteral("Отчество"), 120},
                {QStringLiteral("POL"), QStringLiteral("Пол"), 35},
                {QStringLiteral("DATE_ROJ"), QStringLiteral("Д/рожд"), 92},
                {QStringLiteral("INN"), QStringLiteral("ИНН"), 110},
                {QStringLiteral("STR_NOMER"), QStringLiteral("ПФР"), 110}};
    }
    // A value outside the listed enumerators gets no columns.
    return {};
}

} // namespace

MainReferencePage::MainReferencePage(PageHost& host, QWidget* page)
    : QObject(page), m_host(host), m_page(page), m_model(new GridModel(this)) {
    auto* row = new QHBoxLayout;
    row->addWidget(new QLabel(QStringLiteral("Выбор справочника:"), page));
    m_combo = new QComboBox(page);
    m_combo->setObjectName(QStringLiteral("ComboBox1"));
    m_combo->addItems({QStringLiteral("Бригады (наим. фильтра)"), QStringLiteral("Артикулы"),
                       QStringLiteral("Тарифы ПФР и ЕСН"), QStringLiteral("Персонал (общий)")});
    row->addWidget(m_combo);
    m_count = new QLabel(page);
    m_count->setObjectName(QStringLiteral("Lab_RefCount"));
    row->addWidget(m_count);
    row->addStretch();
    // The page's layout must be a QBoxLayout for this cast to hold.
    static_cast<QBoxLayout*>(page->layout())->addLayout(row);
    m_grid = new QTableView(page);
    m_grid->setObjectName(QStringLiteral("DBGrid_Ref"));
    m_grid->setModel(m_model);
    // The grid is read-only and selects whole rows.
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->setVisible(false);
    page->layout()->addWidget(m_grid);
    connect(m_combo, &QComboBox::textActivated, this, &MainReferencePage::choose);
    // The page opens on the reference chosen last (the brigades at first), read afresh: it shows
    // the working year and employer of the moment.
    if (QTabWidget* tabs = tabsOf(page))
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
            // currentChanged fires for every tab, and only the switch to this page triggers a
            // read. Adding items to an empty combo makes the first entry current, so the first
            // visit shows the brigades.
            if (tabs->currentWidget() == m_page)
                choose(m_combo->currentText());
        });
}

void MainReferencePage::choose(const QString& entry) {
    // Both the grid and the count are cleared first, so a failure or an unknown entry leaves them
    // empty.
    m_model->clear();
    m_count->clear();
    TDM* dm = m_host.dm();
    // mainReferenceFor returns nothing for an entry that is not one of the four references, and
    // nothing is read then.
    const std::optional<MainReference> which = mainReferenceFor(entry);
    if (which && dm && dm->Database.isOpen()) {
        const Session& s = session();
        try {
            m_model->setColumns(mainReferenceColumns(*which));
            m_model->setTable(readMainReference(*dm, *which, s.year(), s.CurrOrg));
            m_count->setText(QStringLiteral("записей: ") + QString::number(m_model->rowCount()));
        } catch (const fb::DbError& error) {
            // The message names the reference by its trimmed combo text in quotes.
            showReadFailure(QStringLiteral("справочник \"") + entry.trimmed() + u'"', error);
        }
        // At least as wide as the title, so that no title is cut.
        for (int i = 0; i < m_model->columns().size(); ++i)
            m_grid->setColumnWidth(i, std::max(m_model->columns()[i].width, m_grid->horizontalHeader()->sectionSizeHint(i)));
    }
    m_page->repaint();
}
