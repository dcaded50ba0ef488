#include "app/signin/TF_Org.h"

#include "app/page_helpers.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "app/signin/employer_choice.h"
#include "app/signin/employer_grid.h"
#include "app/signin/employer_store.h"
#include "data/fb/db_error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 645;
constexpr int kListHeight = 98;
constexpr int kGridHeight = 260;

const QString kCannotConnect =
    QStringLiteral("Не удалось подключиться к базе!\r\n Выход из программы -> нажмите Enter");

} // namespace

TF_Org::TF_Org(TDM& dm, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_dm(dm),
      m_org(new QComboBox(this)), m_choose(new QPushButton(QStringLiteral(" Выбор"), this)),
      m_edit(new QPushButton(QStringLiteral(" Корректировать реквизиты"), this)), m_panel(new QWidget(this)),
      m_grid(new QTableWidget(m_panel)) {
    setObjectName(QStringLiteral("F_Org"));
    setWindowTitle(QStringLiteral(
        "                                      Выбор организации для работы /  корректировка реквизитов"));

    m_org->setObjectName(QStringLiteral("Org"));
    QFont font(QStringLiteral("Courier New"));
    font.setBold(true);
    m_org->setFont(font);

    m_choose->setObjectName(QStringLiteral("Btn_Choose"));
    m_choose->setDefault(true);
    m_edit->setObjectName(QStringLiteral("Btn_Edit"));
    m_edit->setAutoDefault(false);
    connect(m_choose, &QPushButton::clicked, this, &TF_Org::choose);
    connect(m_edit, &QPushButton::clicked, this, &TF_Org::startEditing);

    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    const QList<EmployerColumn>& columns = employerColumns();
    m_grid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const EmployerColumn& c : columns)
        titles << c.title;
    m_grid->setHorizontalHeaderLabels(titles);
    m_grid->verticalHeader()->hide();
    m_grid->installEventFilter(this);
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_loading && m_pendingRow < 0)
            m_pendingRow = item->row();
    });
    connect(m_grid, &QTableWidget::currentCellChanged, this, &TF_Org::rowLeft);

    auto* finish = new QPushButton(QStringLiteral(" Закончить"), m_panel);
    finish->setObjectName(QStringLiteral("Btn_Finish"));
    finish->setAutoDefault(false);
    connect(finish, &QPushButton::clicked, this, &TF_Org::finishEditing);

    auto* panelLayout = new QVBoxLayout(m_panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->addWidget(m_grid);
    panelLayout->addWidget(finish, 0, Qt::AlignRight);
    m_panel->hide();

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_choose);
    buttons->addWidget(m_edit);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_org);
    layout->addLayout(buttons);
    layout->addWidget(m_panel, 1);
    setFixedSize(kWidth, kListHeight);
}

void TF_Org::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous())
        return;
    m_edit->setEnabled(session().UserName == QStringLiteral("Admin"));
    loadList();
}

bool TF_Org::loadList() {
    m_org->clear();
    try {
        m_org->addItems(employerShortNames(m_dm));
        return true;
    } catch (const std::exception&) {
        Dialogs::current().message(kCannotConnect);
        m_mustQuit = true;
        // Closed once the dialog has finished opening: closing it from inside its own showing
        // would leave a modal loop running with no window.
        QTimer::singleShot(0, this, &QDialog::reject);
        return false;
    }
}

void TF_Org::choose() {
    // The row being corrected is saved first, as leaving it would save it; a row that cannot be
    // saved keeps the dialog open on it, with the reason shown.
    if (m_panel->isVisible()) {
        commitOpenEditor();
        if (!postPending())
            return;
    }
    try {
        const QString shortName = chooseEmployer(m_dm, m_org->currentIndex() + 1);
        emit employerChosen(shortName);
        accept();
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("реквизиты работодателя"), error);
    } catch (const std::exception& error) {
        Dialogs::current().message(QString::fromUtf8(error.what()));
    }
}

void TF_Org::commitOpenEditor() {
    // The editor of the current cell, when one is open.
    QWidget* editor = m_grid->indexWidget(m_grid->currentIndex());
    if (!editor)
        return;
    // The text typed into a cell reaches the row only when its editor hands it over; a click on a
    // button does not always take the focus from the editor first.
    QMetaObject::invokeMethod(m_grid, "commitData", Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(m_grid, "closeEditor", Q_ARG(QWidget*, editor),
                              Q_ARG(QAbstractItemDelegate::EndEditHint, QAbstractItemDelegate::NoHint));
}

void TF_Org::startEditing() {
    setFixedSize(kWidth, kGridHeight);
    m_panel->show();
    // Enter belongs to the grid now, not to " Выбор".
    m_choose->setDefault(false);
    m_choose->setAutoDefault(false);
    reloadGrid();
    m_grid->setFocus();
}

void TF_Org::finishEditing() {
    commitOpenEditor();
    if (!postPending())
        return;
    setFixedSize(kWidth, kListHeight);
    m_panel->hide();
    m_choose->setDefault(true);
    m_org->setFocus();
    loadList();
}

void TF_Org::reloadGrid() {
    m_loading = true;
    m_pendingRow = -1;
    m_pendingIsNew = false;
    m_largestIdn = 0;
    m_grid->setRowCount(0);
    try {
        const fb::Table table = loadEmployerGrid(m_dm);
        m_grid->setRowCount(int(table.rows.size()));
        for (int r = 0; r < int(table.rows.size()); ++r) {
            for (int c = 0; c < m_grid->columnCount(); ++c) {
                auto* item = new QTableWidgetItem(table.rows[r][c].toString());
                // The number of an employer is where its data are filed: it does not change.
                if (c == 0)
                    item->setFlags(item->flags() & ~Qt::ItemIsEditable);
                m_grid->setItem(r, c, item);
            }
            m_largestIdn = std::max(m_largestIdn, int(table.rows[r][0].toInt()));
        }
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("список работодателей"), error);
    }
    m_loading = false;
}

void TF_Org::appendRow() {
    if (!postPending())
        return;
    const int row = m_grid->rowCount();
    m_loading = true;
    m_grid->insertRow(row);
    m_grid->setItem(row, 0, new QTableWidgetItem(QString::number(m_largestIdn + 1)));
    for (int c = 1; c < m_grid->columnCount(); ++c)
        m_grid->setItem(row, c, new QTableWidgetItem);
    m_loading = false;
    m_pendingRow = row;
    m_pendingIsNew = true;
    m_grid->setCurrentCell(row, 1);
}

bool TF_Org::postPending() {
    if (m_pendingRow < 0)
        return true;
    QStringList texts;
    for (int c = 0; c < m_grid->columnCount(); ++c) {
        const QTableWidgetItem* item = m_grid->item(m_pendingRow, c);
        texts << (item ? item->text() : QString());
    }
    // A new row left as it was added is dropped, not refused.
    if (m_pendingIsNew && texts.mid(1).join(QString()).trimmed().isEmpty()) {
        m_loading = true;
        m_grid->removeRow(m_pendingRow);
        m_loading = false;
        m_pendingRow = -1;
        m_pendingIsNew = false;
        return true;
    }
    if (const std::optional<QString> problem = employerRowProblem(texts, m_pendingIsNew, m_largestIdn)) {
        Dialogs::current().message(*problem);
        return false;
    }
    if (!saveEmployerRow(m_dm, employerRowValues(texts), m_pendingIsNew))
        return false;
    if (m_pendingIsNew) {
        m_largestIdn = texts[0].trimmed().toInt();
        QTableWidgetItem* idn = m_grid->item(m_pendingRow, 0);
        idn->setFlags(idn->flags() & ~Qt::ItemIsEditable);
    }
    m_pendingRow = -1;
    m_pendingIsNew = false;
    return true;
}

// Esc gives up the changes of the current row: the rows are read again.
void TF_Org::cancelPending() {
    if (m_pendingRow >= 0)
        reloadGrid();
}

void TF_Org::rowLeft(int row, int column, int previousRow, int previousColumn) {
    if (m_loading || previousRow < 0 || row == previousRow || previousRow != m_pendingRow)
        return;
    if (postPending())
        return;
    // Back to the row that still needs attention, once the grid has finished moving.
    QTimer::singleShot(0, m_grid, [this, previousRow, previousColumn] {
        m_grid->setCurrentCell(previousRow, previousColumn);
    });
}

bool TF_Org::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool atLastRow = m_grid->currentRow() == m_grid->rowCount() - 1;
    // As in a data-aware grid: Insert, or moving down past the last row, starts a new employer.
    if (key->key() == Qt::Key_Insert || (key->key() == Qt::Key_Down && atLastRow)) {
        appendRow();
        return true;
    }
    if (key->key() == Qt::Key_Escape) {
        cancelPending();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Org::keyPressEvent(QKeyEvent* event) {
    // The dialog has no close box: Esc does not leave it either.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
