// The eighteen working pages with their grids and the display fields the employee and personnel
// displays fill. The rest of each page arrives with the feature that owns it.
#include "app/TF_Main.h"

#include "app/grid_search_filter.h"

#include <QComboBox>
#include "app/date_box.h"
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Field name, caption and width for each column, shared by the employee and personnel models. The
// width loops at the end apply widths by position, so column i of every table view takes entry i;
// reordering entries changes which column gets which width.
const QList<GridColumn> kEmployeeColumns = {
    {QStringLiteral("IDN"), QStringLiteral("идн"), 50},         {QStringLiteral("FAM"), QStringLiteral("Фамилия"), 130},
    {QStringLiteral("IMA"), QStringLiteral("Имя"), 100},        {QStringLiteral("OTCH"), QStringLiteral("Отчество"), 120},
    {QStringLiteral("POL"), QStringLiteral("Пол"), 35},         {QStringLiteral("DATE_ROJ"), QStringLiteral("Д/рожд"), 92},
    {QStringLiteral("INN"), QStringLiteral("ИНН"), 100},        {QStringLiteral("STR_NOMER"), QStringLiteral("ПФР"), 110},
};

// Creates a read-only line edit owned by owner, adds it to form as a row captioned caption, and
// returns it. The object name is set before the row is added, so the field already carries its
// name once it is in the page.
QLineEdit* addField(QWidget* owner, QFormLayout* form, const QString& caption, const QString& name) {
    auto* field = new QLineEdit(owner);
    field->setObjectName(name);
    field->setReadOnly(true);
    form->addRow(caption, field);
    return field;
}

// Appends a label to any layout. The text is empty by default because most of these labels are
// filled by the employee and personnel displays rather than here.
QLabel* addLabel(QWidget* owner, QLayout* layout, const QString& name, const QString& text = {}) {
    auto* label = new QLabel(text, owner);
    label->setObjectName(name);
    layout->addWidget(label);
    return label;
}

// Builds a table with exactly one row and one column per title, with editing switched off and no
// row numbers. Widths are applied by index over widths. For example, Staj gets three columns of 80
// each, and its third title is empty.
QTableWidget* addDetailGrid(QWidget* owner, QLayout* layout, const QString& name, const QStringList& titles,
                            const QList<int>& widths) {
    auto* grid = new QTableWidget(1, int(titles.size()), owner);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(titles);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->setVisible(false);
    for (int i = 0; i < widths.size(); ++i)
        grid->setColumnWidth(i, widths[i]);
    layout->addWidget(grid);
    return grid;
}

// Creates a tab page whose layout is installed by constructing it with the page as parent, so
// later code reaches it through page->layout(). The tab is appended, so the order of newPage calls
// fixes each page's index, and that index must match names[i].
QWidget* newPage(QTabWidget* pages, const QString& objectName, const QString& caption, bool horizontal = false) {
    auto* page = new QWidget(pages);
    page->setObjectName(objectName);
    if (horizontal)
        new QHBoxLayout(page);
    else
        new QVBoxLayout(page);
    pages->addTab(page, caption);
    return page;
}

} // namespace

// Fills the tab widget with the pages in pageNames() order, which needs at least eighteen names
// because names[17] is read. Grids bound to m_personal share that object's model, and grids bound
// to m_kadry share m_kadry's model. The loops after the pages rely on this sharing to find the
// list grids by comparing models.
void TF_Main::buildPages() {
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PageControl1"));
    setCentralWidget(m_pages);
    // Both list models get the same columns, so the employee and personnel grids show the same
    // eight fields in the same order.
    m_personal->model()->setColumns(kEmployeeColumns);
    m_kadry->model()->setColumns(kEmployeeColumns);
    const QStringList& names = pageNames();

    // З/п персонала: the page's tool bar, the months' totals, the employees, the year's pension
    // sums and the accounting group.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_ZP"), names[0]);
        // The cast holds because newPage was called without horizontal, so this page's layout is a
        // QVBoxLayout.
        auto* column = static_cast<QVBoxLayout*>(page->layout());
        // A read-only total, right-aligned in its sunken box.
        const auto addTotal = [](QWidget* owner, const QString& name) {
            auto* field = new QLineEdit(owner);
            field->setObjectName(name);
            field->setReadOnly(true);
            field->setAlignment(Qt::AlignRight);
            return field;
        };
        // The buttons in the form's order; the payroll page gives them their work.
        auto* tools = new QToolBar(page);
        tools->setObjectName(QStringLiteral("ToolBar_ZP"));
        tools->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // Each button has an object name, a caption and an optional hint. A null hint means the
        // button gets no tooltip, as the check below shows.
        const struct {
            const char* name;
            const char* caption;
            const char* hint;
        } buttons[] = {{"Btn_Obnov", "Обновить", "Обновить"},
                       {"Btn_Vedom", "Ведомость", nullptr},
                       {"Btn_KartaEsn", "Инд. карта ЕСН", nullptr},
                       {"Btn_2NDFL", "2-НДФЛ", nullptr},
                       {"Btn_1NDFL", "1-НДФЛ", nullptr},
                       {"Btn_U1", "Справка У-1", "При обычном увольнении"},
                       {"Btn_RaschetBL", "Расчет Б/л", nullptr},
                       {"Btn_U2", "Справка У-2", "При закрытии предприятия"}};
        for (const auto& button : buttons) {
            QAction* action = tools->addAction(QString::fromUtf8(button.caption));
            action->setObjectName(QString::fromLatin1(button.name));
            if (button.hint)
                action->setToolTip(QString::fromUtf8(button.hint));
        }

        // The months' captions over their totals, six months a row, so that every total shows
        // whole ("не заполнен", "1234567.89 р.") at the window's size.
        auto* months = new QGridLayout;
        static const char* const captions[12] = {"янв", "февр", "март", "апр",  "май",  "июнь",
                                                 "июль", "авг",  "сент", "окт", "нояб", "дек"};
        for (int m = 1; m <= 12; ++m) {
            // Two grid rows per half-year: captions go on even rows and totals on the row below.
            // For example, month 7 gives row (6/6)*2 = 2 and column 0, and month 12 gives row 2
            // and column 5. This leaves rows 0 and 2 for captions and rows 1 and 3 for totals.
            const int row = (m - 1) / 6 * 2;
            const int col = (m - 1) % 6;
            auto* caption = new QLabel(QString::fromUtf8(captions[m - 1]), page);
            caption->setAlignment(Qt::AlignCenter);
            months->addWidget(caption, row, col);
            QLineEdit* total = addTotal(page, QStringLiteral("ST%1").arg(m));
            // The minimum width is the width of a sample total in the field's own font plus 16
            // pixels, so the box grows with the font instead of using a fixed pixel count.
            total->setMinimumWidth(total->fontMetrics().horizontalAdvance(QStringLiteral("9999999.99 р.")) + 16);
            months->addWidget(total, row + 1, col);
        }

        // The year's pension sums with the accounting group, and the period's contributions, in
        // two lines under the months: the employee list below keeps the window's whole width, so
        // its columns are not cut.
        auto* side = new QWidget(page);
        // Two rows of five cells each. The stretch on empty column 5 takes the spare width, which
        // keeps the fields packed at the left.
        auto* lines = new QGridLayout(side);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->addWidget(new QLabel(QStringLiteral("труд."), side), 0, 0);
        lines->addWidget(addTotal(side, QStringLiteral("ST_TR")), 0, 1);
        lines->addWidget(new QLabel(QStringLiteral("нак."), side), 0, 2);
        lines->addWidget(addTotal(side, QStringLiteral("ST_NAK")), 0, 3);
        auto* group = new QLabel(QStringLiteral("Группа по бух. учету:"), side);
        group->setObjectName(QStringLiteral("Lab_Gr_Buh"));
        lines->addWidget(group, 0, 4);
        lines->addWidget(new QLabel(QStringLiteral("ПФР за год (страх)"), side), 1, 0);
        lines->addWidget(addTotal(side, QStringLiteral("PFR1")), 1, 1);
        lines->addWidget(new QLabel(QStringLiteral("ПФР за год (накопит)"), side), 1, 2);
        lines->addWidget(addTotal(side, QStringLiteral("PFR2")), 1, 3);
        auto* period = new QComboBox(side);
        period->setObjectName(QStringLiteral("Combo_Per_PFR"));
        period->setEditable(true);
        period->setToolTip(QStringLiteral("Рабочий период для ввода стажа"));
        period->addItems({QStringLiteral("1 полугодие"), QStringLiteral("2 полугодие"), QStringLiteral("1 квартал"),
                          QStringLiteral("2 квартал"), QStringLiteral("3 квартал"), QStringLiteral("4 квартал")});
        // On an editable combo, setting the text selects the matching item, here index 2 of the
        // six periods.
        period->setCurrentText(QStringLiteral("1 квартал"));
        lines->addWidget(period, 1, 4, Qt::AlignLeft);
        lines->setColumnStretch(5, 1);

        auto* list = new QWidget(page);
        auto* row = new QVBoxLayout(list);
        row->setContentsMargins(0, 0, 0, 0);
        QTableView* grid = addGrid(list, QStringLiteral("DBGrid1"), m_personal, m_employeePopup);
        QFont bold = grid->font();
        bold.setBold(true);
        // Only this list is bold. The width widening below sizes columns to their rows, so the
        // bold text still fits.
        grid->setFont(bold);

        column->addWidget(tools);
        column->addLayout(months);
        column->addWidget(side);
        // Stretch factor 1 gives the employee list all the height that the tool bar, month totals
        // and sum lines leave over.
        column->addWidget(list, 1);
        // The combo is editable, so any typed change of text, not only a choice from the list,
        // re-runs showEmployee.
        connect(period, &QComboBox::currentTextChanged, this, [this] { showEmployee(); });
    }

    buildEsnTotalsPage(newPage(m_pages, QStringLiteral("Tab_Esn"), names[1]));

    // Отдел кадров: the personnel list, the work periods of the reporting period, the brigade.
    {
        // A horizontal page: the grid is added first and the side panel second. The stretch loop
        // near the end relies on this order, treating item 0 as the list and item 1 as the detail.
        QWidget* page = newPage(m_pages, QStringLiteral("TabSheet4"), names[2], true);
        addGrid(page, QStringLiteral("DBGrid2"), m_kadry, m_personnelPopup);
        auto* side = new QWidget(page);
        auto* column = new QVBoxLayout(side);
        auto* period = new QComboBox(side);
        period->setObjectName(QStringLiteral("PeriodPFR"));
        period->addItems({QStringLiteral("1 полугодие"), QStringLiteral("2 полугодие"), QStringLiteral("1 квартал"),
                          QStringLiteral("2 квартал"), QStringLiteral("3 квартал"), QStringLiteral("4 квартал")});
        column->addWidget(period);
        addDetailGrid(side, column, QStringLiteral("Staj"), {QStringLiteral("начало"), QStringLiteral("конец"), QString()},
                      {80, 80, 80});
        addLabel(side, column, QStringLiteral("Lab_Brigada"));
        page->layout()->addWidget(side);
        // This combo is not editable, so only a change of chosen index refreshes the personnel
        // display.
        connect(period, &QComboBox::currentIndexChanged, this, [this] { showPersonnel(); });
    }

    // Сдельщики: the employees, whether the month's card holds piece-rate pay, group and brigade.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_Sdelno"), names[3], true);
        addGrid(page, QStringLiteral("DBGrid5"), m_personal, m_employeePopup);
        auto* side = new QWidget(page);
        auto* column = new QVBoxLayout(side);
        addLabel(side, column, QStringLiteral("Lab_Da"), QStringLiteral("Да"));
        addLabel(side, column, QStringLiteral("Lab_Net"), QStringLiteral("Нет"));
        addLabel(side, column, QStringLiteral("Lab_Gr_Buh2"));
        addLabel(side, column, QStringLiteral("Lab_Brigada2"));
        column->addStretch();
        page->layout()->addWidget(side);
    }

    {
        // The stretch is added before the line, so the parent caption sits at the bottom of the
        // page.
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_Art"), names[4]);
        auto* line = new QHBoxLayout;
        line->addWidget(new QLabel(QStringLiteral("Относится к:"), page));
        auto* parent = new QLabel(page);
        parent->setObjectName(QStringLiteral("Lab_Art_Parent"));
        line->addWidget(parent, 1);
        static_cast<QVBoxLayout*>(page->layout())->addStretch();
        static_cast<QVBoxLayout*>(page->layout())->addLayout(line);
    }

    // СберБанк: the employees and the payment of the chosen date and description.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_Bank"), names[5], true);
        addGrid(page, QStringLiteral("DBGrid11"), m_personal, m_employeePopup);
        auto* side = new QWidget(page);
        auto* form = new QFormLayout(side);
        auto* date = new DateBox(side);
        // The date starts at today each time the pages are built.
        date->setDate(QDate::currentDate());
        date->setObjectName(QStringLiteral("Bank_Data"));
        form->addRow(QStringLiteral("Дата"), date);
        auto* label = new QLabel(side);
        label->setObjectName(QStringLiteral("Bank_Label"));
        form->addRow(label);
        addField(side, form, QStringLiteral("Сумма"), QStringLiteral("Bank_Tek_Summa"));
        page->layout()->addWidget(side);
    }

    // An empty page still takes its tab so that the later pages keep their indices into names.
    newPage(m_pages, QStringLiteral("Tab_PFR"), names[6]);

    // Отчет в ГНИ: the personnel list, the year's income and tax of the employee, the counter.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("TabSheet8"), names[7], true);
        addGrid(page, QStringLiteral("DBGrid3"), m_kadry, m_personnelPopup);
        auto* side = new QWidget(page);
        auto* form = new QFormLayout(side);
        addField(side, form, QStringLiteral("Доход"), QStringLiteral("Sgd"));
        addField(side, form, QStringLiteral("Налог"), QStringLiteral("Nalog"));
        addField(side, form, QStringLiteral("Облагаемая сумма"), QStringLiteral("Oblag"));
        auto* counter = new QLabel(side);
        counter->setObjectName(QStringLiteral("Lab_GNI"));
        form->addRow(counter);
        page->layout()->addWidget(side);
    }

    // Форма 1-НДФЛ: the employees and the months' income before and after tax.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_NDFL"), names[8], true);
        addGrid(page, QStringLiteral("DBGrid12"), m_personal, m_employeePopup);
        auto* side = new QWidget(page);
        auto* grid = new QGridLayout(side);
        for (int m = 1; m <= 12; ++m) {
            // Column 0 holds STZ_ fields and column 1 holds STR_ fields, with month m on grid row
            // m-1. For example, month 3 gives STZ_3 at (2,0) and STR_3 at (2,1), and the totals
            // take row 12.
            for (const auto& [stem, col] : {std::pair{QStringLiteral("STZ_"), 0}, std::pair{QStringLiteral("STR_"), 1}}) {
                auto* field = new QLineEdit(side);
                field->setObjectName(stem + QString::number(m));
                field->setReadOnly(true);
                grid->addWidget(field, m - 1, col);
            }
        }
        for (const auto& [name, col] : {std::pair{QStringLiteral("STZ_Vsego"), 0}, std::pair{QStringLiteral("STR_Vsego"), 1}}) {
            auto* field = new QLineEdit(side);
            field->setObjectName(name);
            field->setReadOnly(true);
            grid->addWidget(field, 12, col);
        }
        page->layout()->addWidget(side);
    }

    // "переводы": the employees; the employer/month grid beside it is bound to nothing.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("TabPerevod"), names[9], true);
        // This page has its own pop-up menu, parented to the main window, with only a refresh item
        // that reloads the employee list.
        auto* popup = new QMenu(this);
        popup->setObjectName(QStringLiteral("PopupPerevod"));
        connect(popup->addAction(QStringLiteral("Обновить данные")), &QAction::triggered, this, [this] { RefreshPersonal(); });
        addGrid(page, QStringLiteral("DBGrid9"), m_personal, popup);
        QStringList titles{QStringLiteral("работодатель")};
        for (int m = 1; m <= 12; ++m)
            titles << QStringLiteral("M%1").arg(m);
        // The grid starts with zero rows and thirteen columns: the employer, then M1 to M12.
        auto* grid = new QTableWidget(0, int(titles.size()), page);
        grid->setObjectName(QStringLiteral("DBGrid10"));
        grid->setHorizontalHeaderLabels(titles);
        page->layout()->addWidget(grid);
    }

    // Нарушители труд. дисц.: the personnel list and the employee's offences.
    {
        QWidget* page = newPage(m_pages, QStringLiteral("TabSheet9"), names[10], true);
        addGrid(page, QStringLiteral("Ur_Kadry"), m_kadry, m_personnelPopup);
        // The offences grid goes into the page's horizontal layout beside the personnel list, so
        // the stretch loop below treats it as the detail.
        addDetailGrid(page, page->layout(), QStringLiteral("Harush"),
                      {QStringLiteral("дата"), QStringLiteral("нарушение"), QStringLiteral("взыскание")}, {80, 300, 340});
    }

    {
        QWidget* page = newPage(m_pages, QStringLiteral("TabSheet6"), names[11], true);
        addGrid(page, QStringLiteral("DBGrid6"), m_kadry, m_personnelPopup);
        // The second grid on each of these two pages is created with no model and no pop-up menu.
        addGrid(page, QStringLiteral("DBGrid7"), nullptr, nullptr);
    }
    {
        QWidget* page = newPage(m_pages, QStringLiteral("TabKorrStaj"), names[12], true);
        addGrid(page, QStringLiteral("DBGrid4"), m_kadry, m_personnelPopup);
        addGrid(page, QStringLiteral("DBGrid8"), nullptr, nullptr);
    }

    newPage(m_pages, QStringLiteral("Tab_Admin"), names[13]);
    newPage(m_pages, QStringLiteral("Tab_Ref"), names[14]);
    newPage(m_pages, QStringLiteral("Tab_Reports"), names[15]);
    newPage(m_pages, QStringLiteral("Tab_Sklad"), names[16]);
    {
        QWidget* page = newPage(m_pages, QStringLiteral("Tab_LogSdelno"), names[17], true);
        addGrid(page, QStringLiteral("DBGrid13"), m_personal, m_employeePopup);
    }

    // findChildren searches the whole page tree, so each table view on every page is visited,
    // including QTableWidget ones. Each gets the column list's widths by position.
    for (QTableView* grid : m_pages->findChildren<QTableView*>()) {
        for (int i = 0; i < kEmployeeColumns.size(); ++i)
            grid->setColumnWidth(i, kEmployeeColumns[i].width);
        // The widths are the least a column gets; a grid in a bold font needs more for a whole
        // INN or insurance number, so each list is widened to its rows when it is filled.
        if (grid->model() == m_personal->model() || grid->model() == m_kadry->model())
            connect(grid->model(), &QAbstractItemModel::modelReset, grid, [grid] {
                for (int i = 0; i < kEmployeeColumns.size(); ++i)
                    grid->setColumnWidth(i, std::max(kEmployeeColumns[i].width, static_cast<QAbstractItemView*>(grid)->sizeHintForColumn(i)));
            });
        // Letters typed into an employee or personnel list search it by surname.
        if (grid->model() == m_personal->model())
            GridSearchFilter::install(grid, m_personal, QStringLiteral("FAM"));
        else if (grid->model() == m_kadry->model())
            GridSearchFilter::install(grid, m_kadry, QStringLiteral("FAM"));
    }

    // In pages with a list and a detail side by side, the list takes the larger share.
    for (int i = 0; i < m_pages->count(); ++i)
        if (auto* row = qobject_cast<QHBoxLayout*>(m_pages->widget(i)->layout()); row && row->count() > 1) {
            // A 3:2 ratio gives the list about 60% of the width and the detail 40%.
            row->setStretch(0, 3);
            row->setStretch(1, 2);
        }

    // Each tab's caption and widget are recorded in tab order as the pages stand after building.
    for (int i = 0; i < m_pages->count(); ++i)
        m_pageOrder.append({m_pages->tabText(i), m_pages->widget(i)});

    // On every tab switch, pageChanged runs first, then both displays are refilled for the newly
    // shown page.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        pageChanged();
        showEmployee();
        showPersonnel();
    });
    // The tab widget is built hidden.
    m_pages->setVisible(false);
}
