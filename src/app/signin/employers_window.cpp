/*
 * Shows the employer list in a modal, read-only window. The rows are read first, and only if the
 * read succeeds is a dialog built around a GridModel with the employer grid's titles. The dialog
 * lives on the stack and exec() blocks until it is closed. The model and widgets are parented to
 * the dialog, so they go with it.
 */
#include "app/signin/employers_window.h"

#include "app/grid_model.h"
#include "app/page_helpers.h"
#include "app/signin/employer_grid.h"
#include "app/signin/employer_store.h"
#include "core/session.h"
#include "data/TDM.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

void showEmployers(TDM& dm, QWidget* parent) {
    fb::Table rows;
    // A failed read shows the shared read-failure message and opens no window.
    try {
        rows = loadEmployerGrid(dm);
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("список работодателей"), error);
        return;
    }
    QDialog window(parent);
    window.setObjectName(QStringLiteral("F_Employers"));
    window.setWindowTitle(QStringLiteral("Работодатели"));
    auto* model = new GridModel(&window);
    QList<GridColumn> columns;
    for (const EmployerColumn& c : employerColumns())
        columns.append({c.field, c.title.section(QStringLiteral(" ("), 0, 0), 0});
    model->setColumns(columns);
    model->setTable(std::move(rows));
    auto* grid = new QTableView(&window);
    grid->setObjectName(QStringLiteral("DBGrid_Employers"));
    grid->setModel(model);
    // Editing is switched off here, so RABOTODAT changes only through the dialog's row checks,
    // which keep the numbers without gaps.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->verticalHeader()->setVisible(false);
    grid->resizeColumnsToContents();
    // CurrOrg is the employer number, which is matched against IDN. When no row has that IDN,
    // findRow gives a negative value and nothing is selected.
    const int chosen = model->findRow(QStringLiteral("IDN"), fb::Value(session().CurrOrg));
    if (chosen >= 0)
        grid->selectRow(chosen);
    auto* note = new QLabel(QStringLiteral("Выбранный работодатель выделен. Реквизиты исправляются в окне \"Сервер\" → "
                                           "\"определить \"Работодателя\"\" кнопкой \"Корректировать реквизиты\"."),
                            &window);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(grid, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    window.resize(900, 320);
    window.exec();
}
