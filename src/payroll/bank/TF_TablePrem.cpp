/*
 * Edits the bonus-group table in a grid. reload fills it from bank::bonusGroups, and the clerk's
 * edits are written one row at a time through bank::postBonusGroup. m_editedRow marks the single
 * row with unsaved changes, and m_loading mutes the change handlers while the code itself fills
 * cells or moves the cursor. Inserting, leaving the row and closing all post the edited row first.
 * A refused post keeps the cursor, or the window, where it is.
 */
#include "payroll/bank/TF_TablePrem.h"

#include "core/dialogs.h"
#include "data/TDM.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

enum Column { Id, Name, Percent, Begin, End };
// A row without this value has never been stored: posting it passes nullopt, and deleting it only
// removes it from the grid.
constexpr int kOriginalId = Qt::UserRole; // on the first cell: the ID the row was read with

// An invalid date, including an empty one, is shown as an empty cell, which rowValues accepts back
// without a problem.
QString dateText(const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); }

} // namespace

TF_TablePrem::TF_TablePrem(TDM& dm, QWidget* parent) : QDialog(parent), m_dm(dm) {
    setObjectName(QStringLiteral("TF_TablePrem"));
    setWindowTitle(QStringLiteral("Определение периодов действия и размеров  премиальных начислений"));
    auto* column = new QVBoxLayout(this);
    auto* navigator = new QHBoxLayout;
    // setAutoDefault(false) keeps Enter, pressed while editing the grid, from triggering a
    // navigator button.
    const auto button = [&](const char* name, const QString& caption, std::function<void()> handler) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        navigator->addWidget(b);
        connect(b, &QPushButton::clicked, this, std::move(handler));
    };
    button("Nav_First", QStringLiteral("|<"), [this] { m_grid->setCurrentCell(0, m_grid->currentColumn()); });
    button("Nav_Last", QStringLiteral(">|"),
           [this] { m_grid->setCurrentCell(m_grid->rowCount() - 1, m_grid->currentColumn()); });
    button("Nav_Insert", QStringLiteral("+"), [this] { insertRow(); });
    button("Nav_Delete", QStringLiteral("-"), [this] { deleteRow(m_grid->currentRow()); });
    button("Nav_Post", QStringLiteral("Записать"), [this] { postRow(m_grid->currentRow()); });
    button("Nav_Refresh", QStringLiteral("Обновить"), [this] { reload(); });
    column->addLayout(navigator);

    m_grid = new QTableWidget(0, 5, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("№ п/п"), QStringLiteral("Название"), QStringLiteral("Процент"),
                                       QStringLiteral("Начало действия"), QStringLiteral("Конец действия")});
    m_grid->horizontalHeader()->setSectionResizeMode(Name, QHeaderView::Stretch);
    column->addWidget(m_grid, 1);
    auto* rules = new QLabel(
        QStringLiteral("Правила редактирования: 1. При добавлении записи № п/п должен быть уникален. 2. Период "
                       "действия записи не должен пересекаться с другими такими же (сначала исправить \"конец "
                       "действия\", после чего создать новую запись с таким же названием с \"началом действия\" +1 "
                       "день. 3. Название премии за отсутствие больничного листа дожно содержать слово \"б/л\""),
        this);
    rules->setWordWrap(true);
    column->addWidget(rules);
    auto* finish = new QPushButton(QStringLiteral("Закончить"), this);
    finish->setObjectName(QStringLiteral("Btn_Close"));
    finish->setAutoDefault(false);
    column->addWidget(finish, 0, Qt::AlignRight);
    connect(finish, &QPushButton::clicked, this, [this] { accept(); });

    // Any edit by the clerk marks its row as edited; cells filled while m_loading is set are
    // ignored.
    connect(m_grid, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        if (!m_loading)
            m_editedRow = item->row();
    });
    // Leaving an edited row posts it; a refused row keeps the cursor.
    connect(m_grid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous, int previousColumn) {
        // Only a move from the edited row to a different row posts it; moving within a row, or
        // leaving a row that was not edited, does nothing.
        if (m_loading || previous < 0 || previous == row || previous != m_editedRow)
            return;
        if (!postRow(previous)) {
            // Setting m_loading keeps this handler from reacting to its own move back to the
            // refused row.
            m_loading = true;
            m_grid->setCurrentCell(previous, previousColumn);
            m_loading = false;
        }
    });
    resize(760, 420);
    reload();
}

void TF_TablePrem::reload() {
    // Reloading drops any unposted edits, because every row is rebuilt and m_editedRow is cleared.
    m_loading = true;
    const QList<bank::BonusGroup> rows = bank::bonusGroups(m_dm);
    m_grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const bank::BonusGroup& g = rows[r];
        // An absent id or percent is shown as an empty cell.
        auto* id = new QTableWidgetItem(g.id ? QString::number(*g.id) : QString());
        if (g.id)
            id->setData(kOriginalId, *g.id);
        m_grid->setItem(r, Id, id);
        m_grid->setItem(r, Name, new QTableWidgetItem(g.name));
        m_grid->setItem(r, Percent, new QTableWidgetItem(g.percent ? QString::number(*g.percent) : QString()));
        m_grid->setItem(r, Begin, new QTableWidgetItem(dateText(g.begin)));
        m_grid->setItem(r, End, new QTableWidgetItem(dateText(g.end)));
    }
    m_editedRow = -1;
    m_loading = false;
}

void TF_TablePrem::insertRow() {
    // A pending edit must post first; if that post is refused, no new row is added.
    if (m_editedRow >= 0 && !postRow(m_editedRow))
        return;
    m_loading = true;
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    for (int c = Id; c <= End; ++c)
        m_grid->setItem(row, c, new QTableWidgetItem);
    m_loading = false;
    // The new empty row counts as edited, so leaving it or closing the window posts it.
    m_editedRow = row;
    m_grid->setCurrentCell(row, Id);
}

bank::BonusGroup TF_TablePrem::rowValues(int row, QString* problem) const {
    // A missing item reads as empty text, and every cell is trimmed.
    const auto cell = [&](int c) { return m_grid->item(row, c) ? m_grid->item(row, c)->text().trimmed() : QString(); };
    bank::BonusGroup g;
    bool ok = false;
    // Empty or non-numeric ID text leaves g.id unset. Only non-empty text that fails to parse sets
    // a problem, so "12a" is reported while "" is not.
    if (const int id = cell(Id).toInt(&ok); ok)
        g.id = id;
    else if (!cell(Id).isEmpty())
        *problem = QStringLiteral("№ п/п - целое число");
    g.name = cell(Name);
    if (const int p = cell(Percent).toInt(&ok); ok)
        g.percent = p;
    else if (!cell(Percent).isEmpty())
        *problem = QStringLiteral("Процент - целое число");
    // Dates must be dd.MM.yyyy: "01.02.2014" parses, while "1.2.2014" does not and sets the
    // problem. A later problem overwrites an earlier one, so only the last one found is reported.
    for (const auto& [c, date] : {std::pair{int(Begin), &g.begin}, std::pair{int(End), &g.end}}) {
        *date = QDate::fromString(cell(c), QStringLiteral("dd.MM.yyyy"));
        if (!date->isValid() && !cell(c).isEmpty())
            *problem = QStringLiteral("Дата - в виде дд.мм.гггг");
    }
    return g;
}

bool TF_TablePrem::postRow(int row) {
    // A row out of range, or one that is not the edited row, has nothing to store and counts as
    // stored.
    if (row < 0 || row >= m_grid->rowCount() || row != m_editedRow)
        return true;
    QString problem;
    const bank::BonusGroup g = rowValues(row, &problem);
    if (problem.isEmpty()) {
        QTableWidgetItem* idItem = m_grid->item(row, Id);
        const QVariant original = idItem ? idItem->data(kOriginalId) : QVariant();
        // The original ID tells postBonusGroup which stored row to replace; a row never stored
        // passes nullopt.
        problem = bank::postBonusGroup(m_dm, original.isValid() ? std::optional<int>(original.toInt()) : std::nullopt, g);
        if (problem.isEmpty()) {
            m_loading = true;
            // The row's remembered ID becomes the one just posted, so the next post or delete
            // addresses the row under its new number.
            idItem->setData(kOriginalId, *g.id);
            m_loading = false;
            m_editedRow = -1;
            return true;
        }
        // The row stays marked as edited here, so a later post can try again.
        if (problem == kRollbackMessage)
            return false; // already shown
    }
    Dialogs::current().message(problem);
    return false;
}

void TF_TablePrem::deleteRow(int row) {
    if (row < 0 || row >= m_grid->rowCount())
        return;
    if (!Dialogs::current().confirm(QStringLiteral("Удалить запись?")))
        return;
    const QVariant original = m_grid->item(row, Id) ? m_grid->item(row, Id)->data(kOriginalId) : QVariant();
    // A stored row stays in the grid when its delete fails; a row never posted is only removed
    // from the grid.
    if (original.isValid() && !bank::deleteBonusGroup(m_dm, original.toInt()))
        return;
    m_loading = true;
    m_grid->removeRow(row);
    m_loading = false;
    // Rows below the removed one shift up by one, so the edited index follows them: deleting row 2
    // while row 5 is edited leaves row 4 edited.
    if (m_editedRow == row)
        m_editedRow = -1;
    else if (m_editedRow > row)
        --m_editedRow;
}

// accept, reject and Esc all end here, so every way of closing posts first. When that post is
// refused, the clerk may still confirm leaving, and the edit is lost.
void TF_TablePrem::done(int result) {
    // Closing posts the row in hand; a refused one keeps the window open to be mended.
    if (m_editedRow >= 0 && !postRow(m_editedRow) &&
        !Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        return;
    QDialog::done(result);
}
