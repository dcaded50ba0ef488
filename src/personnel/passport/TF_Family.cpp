/*
 * Shows a person's relatives as rows of an editable table and writes them back as a whole. The
 * constructor fills the table from passport::readRelatives through the private addRow overload.
 * The public addRow and removeRow, reached by the buttons or by Insert and Delete through the
 * event filter, change only the table. save() reads every row back, checks the two date columns
 * and hands the full list to passport::saveRelatives inside one unit; the database is touched only
 * there and at construction.
 */
#include "personnel/passport/TF_Family.h"

#include "app/date_text.h"
#include "core/dialogs.h"
#include "data/TDM.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Born and Until must stay next to each other, because save() indexes its two date pointers by
// column - Born.
enum Column { Name, Kind, Born, Until, Benefit, ColumnCount };

} // namespace

TF_Family::TF_Family(TDM& dm, int idn, const QString& name, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idn(idn) {
    setObjectName(QStringLiteral("F_Family"));
    setWindowTitle(QStringLiteral(" Родственники и тп. :-)"));
    auto* column = new QVBoxLayout(this);
    column->addWidget(new QLabel(name, this));
    m_grid = new QTableWidget(0, ColumnCount, this);
    m_grid->setObjectName(QStringLiteral("DBGrid1"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("ФИО"), QStringLiteral("Кем приходится"),
                                       QStringLiteral("Дата рождения"), QStringLiteral("Дата окончания"),
                                       QStringLiteral("Льгота")});
    const int widths[ColumnCount] = {260, 120, 115, 115, 60};
    for (int c = 0; c < ColumnCount; ++c)
        m_grid->setColumnWidth(c, widths[c]);
    m_grid->setMinimumWidth(680);
    // The dialog filters the grid's key presses so that Insert and Delete become row commands.
    m_grid->installEventFilter(this);
    column->addWidget(m_grid, 1);

    const struct {
        const char* name;
        const char* caption;
        void (TF_Family::*handler)();
    } buttons[] = {{"Btn_Add", "Добавить", static_cast<void (TF_Family::*)()>(&TF_Family::addRow)},
                   {"Btn_Del", "Удалить", &TF_Family::removeRow}};
    auto* line = new QHBoxLayout;
    for (const auto& b : buttons) {
        auto* button = new QPushButton(QString::fromUtf8(b.caption), this);
        button->setObjectName(QString::fromLatin1(b.name));
        // Not auto-default, so Enter pressed while editing a cell does not click a button of the
        // dialog.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, b.handler);
        line->addWidget(button);
    }
    line->addStretch();
    auto* saveButton = new QPushButton(QStringLiteral("Сохранить"), this);
    saveButton->setObjectName(QStringLiteral("Btn_Save"));
    saveButton->setAutoDefault(false);
    connect(saveButton, &QPushButton::clicked, this, &TF_Family::save);
    auto* cancel = new QPushButton(QStringLiteral("Отмена"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &TF_Family::reject);
    line->addWidget(saveButton);
    line->addWidget(cancel);
    column->addLayout(line);

    for (const passport::Relative& r : passport::readRelatives(dm, idn))
        addRow(r);
    m_grid->setFocus(); // Insert and Delete work at once
}

// Appends one row at the end. Every row gets all five items, which save() relies on when it reads
// the benefit check state. The benefit cell is a checkbox whose flags leave out editing as text.
void TF_Family::addRow(const passport::Relative& r) {
    const int row = m_grid->rowCount();
    m_grid->insertRow(row);
    m_grid->setItem(row, Name, new QTableWidgetItem(r.name));
    m_grid->setItem(row, Kind, new QTableWidgetItem(r.kind));
    m_grid->setItem(row, Born, new QTableWidgetItem(dateBoxText(r.born)));
    m_grid->setItem(row, Until, new QTableWidgetItem(dateBoxText(r.until)));
    auto* benefit = new QTableWidgetItem;
    benefit->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    benefit->setCheckState(r.benefit ? Qt::Checked : Qt::Unchecked);
    m_grid->setItem(row, Benefit, benefit);
}

void TF_Family::addRow() {
    addRow(passport::Relative{});
    // Puts the cursor on the new row's name cell so typing can start there.
    m_grid->setCurrentCell(m_grid->rowCount() - 1, Name);
    m_grid->setFocus();
}

void TF_Family::removeRow() {
    const int row = m_grid->currentRow();
    // Nothing happens when no row is current (row -1) or when the clerk declines.
    if (row < 0 ||
        !Dialogs::current().confirm(QStringLiteral("Удалить строку?"), QStringLiteral("Внимание!")))
        return;
    m_grid->removeRow(row);
}

bool TF_Family::save() {
    std::vector<passport::Relative> relatives;
    const auto text = [this](int row, int column) {
        const QTableWidgetItem* item = m_grid->item(row, column);
        // A missing item reads as empty; any other text is trimmed and uppercased, so names and
        // kinds are saved in capitals.
        return item ? item->text().trimmed().toUpper() : QString();
    };
    for (int row = 0; row < m_grid->rowCount(); ++row) {
        passport::Relative r;
        r.name = text(row, Name);
        r.kind = text(row, Kind);
        QDate* dates[] = {&r.born, &r.until};
        for (int column : {Born, Until}) {
            // Born is checked first, then Until; for Until, column - Born is 1, so the value goes
            // to r.until. The first NotADate cell stops the save before anything is written; any
            // other kind stores whatever date readTypedDate returned.
            const TypedDate typed = readTypedDate(text(row, column));
            if (typed.kind == TypedDate::Kind::NotADate) {
                Dialogs::current().message(notADateMessage(text(row, column)));
                m_grid->setCurrentCell(row, column);
                return false;
            }
            *dates[column - Born] = typed.date;
        }
        r.benefit = m_grid->item(row, Benefit)->checkState() == Qt::Checked;
        relatives.push_back(r);
    }
    // When runUnit reports failure, the dialog stays open with the rows as typed.
    if (!m_dm.runUnit([&](UnitOfWork& unit) { passport::saveRelatives(unit, m_idn, relatives); }))
        return false;
    accept();
    return true;
}

bool TF_Family::eventFilter(QObject* watched, QEvent* event) {
    // Keys of the list itself, not those a cell's editor passes on.
    const QWidget* focus = QApplication::focusWidget();
    if (watched == m_grid && event->type() == QEvent::KeyPress && !(focus && m_grid->isAncestorOf(focus))) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Insert) {
            addRow();
            return true;
        }
        if (key == Qt::Key_Delete) {
            removeRow();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TF_Family::reject() {
    // QDialog routes Отмена, Escape and closing the window all here, so each one asks before
    // dropping the edits.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"),
                                   QStringLiteral("Внимание!")))
        QDialog::reject();
}
