/*
 * Shows an employer's brigades in a read-only two-column grid. The user can add or rename a
 * brigade through a small modal name editor, or, in choosing mode, pick one with Enter. reload
 * copies employerBrigadeList into m_rows and mirrors it into the grid, so grid row i and m_rows[i]
 * are the same brigade. editBrigade and the Enter handler both rely on this by indexing m_rows
 * with the grid's current row. After each add or rename the list is read again and the cursor goes
 * back to the affected brigade. choose runs the whole window modally and hands back the picked
 * idn.
 */
#include "piecework/TF_Brig.h"

#include "app/enter_moves_focus.h"
#include "core/dialogs.h"
#include "data/TDM.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

using namespace piecework;

namespace {

// "Редикторование элемента справочника \"Бригады\"": the brigade's name.
std::optional<QString> askName(QWidget* parent, const QString& current) {
    // The editor lives on the stack, and its widgets are its children, so all of it is gone when
    // the function returns.
    QDialog editor(parent);
    editor.setObjectName(QStringLiteral("F_Brig_New"));
    editor.setWindowTitle(QStringLiteral("Редикторование элемента справочника \"Бригады\""));
    auto* layout = new QVBoxLayout(&editor);
    layout->addWidget(new QLabel(QStringLiteral("Наименование"), &editor));
    auto* name = new QLineEdit(current, &editor);
    name->setObjectName(QStringLiteral("Edit1"));
    // The limit is enforced in the field itself, so a longer name can't even be typed.
    name->setMaxLength(100);
    layout->addWidget(name);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("Сохранить"), &editor);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    auto* cancel = new QPushButton(QStringLiteral("Отказаться"), &editor);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    QObject::connect(ok, &QPushButton::clicked, &editor, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &editor, &QDialog::reject);
    EnterMovesFocus::install(&editor);
    // A name that is empty after trimming counts the same as Cancel, so a blank name never reaches
    // addBrigade or renameBrigade.
    if (editor.exec() != QDialog::Accepted || name->text().trimmed().isEmpty())
        return std::nullopt;
    return name->text().trimmed();
}

} // namespace

// The mode only changes the title and whether Enter picks a row; both modes get the add and rename
// buttons.
TF_Brig::TF_Brig(TDM& dm, int employer, Mode mode, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_employer(employer), m_mode(mode) {
    setObjectName(QStringLiteral("F_Brig"));
    setWindowTitle(mode == Mode::Edit ? QStringLiteral("  Справочник бригад - Редактирование")
                                      : QStringLiteral("  Справочник бригад - Выбор"));
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    auto* add = new QToolButton(this);
    add->setObjectName(QStringLiteral("SpeedButton1"));
    add->setText(QStringLiteral("+"));
    add->setToolTip(QStringLiteral("Добавить"));
    auto* rename = new QToolButton(this);
    rename->setObjectName(QStringLiteral("SpeedButton2"));
    rename->setText(QStringLiteral("✎"));
    bar->addWidget(add);
    bar->addWidget(rename);
    bar->addStretch();
    layout->addLayout(bar);
    m_grid = new QTableWidget(this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setColumnCount(2);
    m_grid->setHorizontalHeaderLabels({QStringLiteral("№"), QStringLiteral("наименование")});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->verticalHeader()->hide();
    // Key presses on the grid reach eventFilter before the grid itself, which is where Enter is
    // handled. Since cells are never editable, names change only through the editor.
    m_grid->installEventFilter(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(new QLabel(QStringLiteral("Enter - выбор, Esc - выход, кпопки вверху - добавить/редактировать"), this));
    connect(add, &QToolButton::clicked, this, [this] { editBrigade(false); });
    connect(rename, &QToolButton::clicked, this, [this] { editBrigade(true); });
    resize(420, 360);
    // With the default keepIdn of 0 the cursor lands on the first row, unless a brigade has idn 0.
    reload();
    m_grid->setFocus();
}

// On a database error the dm.Temp connection is closed, the user is told and the list is emptied,
// so the grid shows no rows rather than stale ones.
void TF_Brig::reload(int keepIdn) {
    try {
        m_rows = employerBrigadeList(m_dm, m_employer);
    } catch (const fb::DbError& e) {
        m_dm.Temp.close();
        Dialogs::current().message(QStringLiteral("Не удалось прочитать список бригад."));
        m_rows.clear();
    }
    m_grid->setRowCount(int(m_rows.size()));
    // The cursor defaults to the first row and moves to the row whose idn equals keepIdn. For
    // example, with idns 7, 9 and 12 and keepIdn 9 it ends on row 1. On an empty list no cell is
    // made current.
    int current = m_rows.empty() ? -1 : 0;
    for (size_t i = 0; i < m_rows.size(); ++i) {
        m_grid->setItem(int(i), 0, new QTableWidgetItem(QString::number(m_rows[i].nomer)));
        m_grid->setItem(int(i), 1, new QTableWidgetItem(m_rows[i].naim));
        if (m_rows[i].idn == keepIdn)
            current = int(i);
    }
    if (current >= 0)
        m_grid->setCurrentCell(current, 1);
}

// Renaming needs a valid current row; adding does not.
void TF_Brig::editBrigade(bool rename) {
    const int row = m_grid->currentRow();
    if (rename && (row < 0 || size_t(row) >= m_rows.size()))
        return;
    const std::optional<QString> name = askName(this, rename ? m_rows[size_t(row)].naim : QString());
    // keep starts as the renamed brigade's idn, or 0 for an add; a successful add replaces it with
    // the new idn.
    int keep = rename ? m_rows[size_t(row)].idn : 0;
    if (name) {
        if (rename)
            renameBrigade(m_dm, m_employer, keep, *name);
        else if (const std::optional<int> added = addBrigade(m_dm, m_employer, *name))
            keep = *added;
    }
    // The list is read again even after Cancel or a failed add. In those add cases keep is still
    // 0, so the cursor goes to the first row.
    reload(keep);
    m_grid->setFocus();
}

// Enter on the grid is always consumed, so the dialog never receives it. In edit mode it does
// nothing; in choosing mode, with a valid row, it stores that row and accepts.
bool TF_Brig::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_grid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            const int row = m_grid->currentRow();
            if (m_mode == Mode::Choose && row >= 0 && size_t(row) < m_rows.size()) {
                m_chosen = m_rows[size_t(row)];
                accept();
            }
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// Declining the question keeps the window open. Esc is not passed on, because QDialog would
// otherwise reject without asking.
void TF_Brig::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
            reject();
        return;
    }
    QDialog::keyPressEvent(event);
}

// Returns nullopt unless the window was accepted with a chosen brigade.
std::optional<int> TF_Brig::choose(TDM& dm, int employer, QWidget* parent) {
    TF_Brig window(dm, employer, Mode::Choose, parent);
    if (window.exec() != QDialog::Accepted || !window.chosen())
        return std::nullopt;
    return window.chosen()->idn;
}
