/*
 * Dialog for entering one employee's timesheet for the session's month, one calendar day at a
 * time. The constructor builds the widgets and the key handling. A non-spontaneous show runs
 * activate, which loads the name, the day kinds and the month's closed state, then shows the
 * selected day. A calendar change, "Следующий день", an add and a delete all end in chooseDay,
 * which reloads the day's entries and both monthly summaries. Writes go through
 * timesheet::addEntry and timesheet::deleteEntries. m_closed is shared by every write path: once a
 * write reports the month closed, hours entry and adding stay disabled.
 */
#include "payroll/timesheet/TF_Tabel.h"

#include "core/dialogs.h"
#include "app/enter_moves_focus.h"
#include "core/session.h"
#include "data/helpers/month_checks.h"
#include "payroll/timesheet/timesheet_store.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

using namespace timesheet;

namespace {

// Said when a write finds the month closed: another workstation closed it while the window was
// open, or Delete was pressed in a closed month.
const QString kMonthClosed = QStringLiteral("Табель этого месяца закрыт для редактирования.");

// A read-only 1 by 3 table that never takes focus, so Tab moves between the entry widgets without
// stopping on it.
QTableWidget* summaryGrid(QWidget* owner, const QString& name) {
    auto* grid = new QTableWidget(1, 3, owner);
    grid->setObjectName(name);
    grid->setHorizontalHeaderLabels(
        {QStringLiteral("наименование"), QStringLiteral("дни"), QStringLiteral("часы")});
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setFocusPolicy(Qt::NoFocus);
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    grid->setColumnWidth(1, 45);
    grid->setColumnWidth(2, 45);
    return grid;
}

// The title row stays; below it one row per kind, or one empty row when there is none.
void fillSummary(QTableWidget* grid, const std::vector<SummaryRow>& rows) {
    // clearContents drops the items but keeps the header labels. The row count never falls below
    // 1, so an empty summary still shows one blank row.
    grid->clearContents();
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    for (int r = 0; r < int(rows.size()); ++r) {
        grid->setItem(r, 0, new QTableWidgetItem(rows[size_t(r)].name));
        grid->setItem(r, 1, new QTableWidgetItem(QString::number(rows[size_t(r)].days)));
        grid->setItem(r, 2, new QTableWidgetItem(QString::number(rows[size_t(r)].hours)));
    }
}

QLabel* label(QWidget* owner, const QString& name, const QString& text = {}) {
    auto* l = new QLabel(text, owner);
    l->setObjectName(name);
    return l;
}

} // namespace

// Year, month and employer are copied from the session once and kept const, so a later change of
// the session's period does not affect an open window.
TF_Tabel::TF_Tabel(TDM& dm, int idn, const QString& periodText, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_idn(idn), m_year(session().year()), m_month(session().CurrMonth),
      m_employer(session().CurrOrg), m_periodText(periodText), m_fio(label(this, QStringLiteral("Lab_FIO"))),
      m_mes(label(this, QStringLiteral("Lab_Mes"))), m_data(label(this, QStringLiteral("Lab_Data"))),
      m_cal(new QCalendarWidget(this)), m_combo(new QComboBox(this)), m_hours(new QSpinBox(this)),
      m_add(new QPushButton(QStringLiteral("Добавить"), this)), m_tab(new QTableView(this)),
      m_sg1(summaryGrid(this, QStringLiteral("SG1"))), m_sg2(summaryGrid(this, QStringLiteral("SG2"))) {
    setObjectName(QStringLiteral("F_Tabel"));
    setWindowTitle(QStringLiteral("Табель учета использования рабочего времени"));
    QFont bold = font();
    bold.setBold(true);
    m_fio->setFont(bold);

    m_cal->setObjectName(QStringLiteral("Cal"));
    // Month and day names as the office reads them, whatever the workstation's language.
    m_cal->setLocale(QLocale(QLocale::Russian, QLocale::Russia));
    m_cal->setFirstDayOfWeek(Qt::Monday);
    m_cal->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    // Range and selection are set only for a valid month, since QDate with month 0 or 13 would be
    // invalid.
    if (m_month >= 1 && m_month <= 12) {
        m_cal->setDateRange(QDate(m_year, m_month, 1), lastDayOfMonth(m_year, m_month));
        m_cal->setSelectedDate(QDate(m_year, m_month, 1));
    }
    // A click or a key that moves the day reloads it: what is added always goes to the day shown.
    connect(m_cal, &QCalendarWidget::selectionChanged, this, [this] { chooseDay(m_cal->selectedDate()); });

    m_combo->setObjectName(QStringLiteral("Combo"));
    // Long descriptions must not push the day's grid out of the window.
    m_combo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_combo->setMinimumContentsLength(30);
    m_hours->setObjectName(QStringLiteral("Hours"));
    m_hours->setRange(0, kMaxHours);
    m_hours->setValue(8);
    m_add->setObjectName(QStringLiteral("Btn_Add"));
    // Buttons are not auto-default, so Enter is not turned into a click; Enter in the dialog is
    // handled by EnterMovesFocus and by this dialog's event filter.
    m_add->setAutoDefault(false);
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, &TF_Tabel::addEntry);

    auto* next = new QPushButton(QStringLiteral("Следующий день"), this);
    next->setObjectName(QStringLiteral("Btn_Next"));
    next->setAutoDefault(false);
    connect(next, &QPushButton::clicked, this, &TF_Tabel::nextDay);
    auto* exit = new QPushButton(QStringLiteral("Выйти (Esc)"), this);
    exit->setObjectName(QStringLiteral("Btn_Exit"));
    exit->setAutoDefault(false);
    // Calls QDialog::reject directly, so this button closes without the confirmation that
    // TF_Tabel::reject asks for on Esc.
    connect(exit, &QPushButton::clicked, this, [this] { QDialog::reject(); });

    m_tab->setObjectName(QStringLiteral("Tab"));
    m_entries.setColumns({{QStringLiteral("GOD"), QStringLiteral("год"), 45},
                          {QStringLiteral("MES"), QStringLiteral("месяц"), 50},
                          {QStringLiteral("DEN"), QStringLiteral("день"), 40},
                          {QStringLiteral("OPISANIE"), QStringLiteral("справочник"), 260},
                          {QStringLiteral("HOURS"), QStringLiteral("часы"), 40}});
    m_tab->setModel(&m_entries);
    // Column widths come from the same specification given to setColumns, so the two stay in step.
    for (int c = 0; c < m_entries.columns().size(); ++c)
        m_tab->setColumnWidth(c, m_entries.columns()[c].width);
    m_tab->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_tab->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_tab->verticalHeader()->hide();
    m_tab->horizontalHeader()->setSectionResizeMode(3, QHeaderView::Stretch);

    // Left: the day, the kind and the hours; right: the day's entries; below: the month's summaries.
    auto* entry = new QVBoxLayout;
    entry->addWidget(m_cal);
    entry->addWidget(m_data);
    entry->addWidget(new QLabel(QStringLiteral("Вид:"), this));
    entry->addWidget(m_combo);
    auto* hoursLine = new QHBoxLayout;
    hoursLine->addWidget(new QLabel(QStringLiteral("Часы:"), this));
    hoursLine->addWidget(m_hours);
    hoursLine->addStretch();
    hoursLine->addWidget(m_add);
    hoursLine->addWidget(next);
    entry->addLayout(hoursLine);
    entry->addStretch();

    auto* entryPanel = new QWidget(this);
    entryPanel->setLayout(entry);
    entry->setContentsMargins(0, 0, 0, 0);
    entryPanel->setFixedWidth(380);
    auto* top = new QHBoxLayout;
    top->addWidget(entryPanel);
    top->addWidget(m_tab, 1);

    auto* summaries = new QGridLayout;
    summaries->addWidget(new QLabel(QStringLiteral("Информация по явкам:"), this), 0, 0);
    summaries->addWidget(new QLabel(QStringLiteral("Информация по неявкам:"), this), 0, 1);
    summaries->addWidget(m_sg1, 1, 0);
    summaries->addWidget(m_sg2, 1, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->addWidget(m_fio, 1);
    header->addWidget(m_mes);
    layout->addLayout(header);
    layout->addLayout(top, 1);
    layout->addLayout(summaries);
    layout->addLayout(bottom);
    resize(1000, 640);

    setTabOrder(m_cal, m_combo);
    setTabOrder(m_combo, m_hours);
    setTabOrder(m_hours, next);
    setTabOrder(next, m_tab);
    setTabOrder(m_tab, exit);

    EnterMovesFocus::install(this);
    // Installed after the Enter filter, so they see the keys first: Enter in `Hours` adds,
    // Delete in `Tab` deletes.
    m_hours->installEventFilter(this);
    m_tab->installEventFilter(this);
}

// Only a show requested by the program reloads the data. A spontaneous show, such as the window
// system restoring the window, keeps what is displayed.
void TF_Tabel::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!event->spontaneous())
        activate();
}

void TF_Tabel::activate() {
    m_mes->setText(m_periodText);
    // A failing load shows its message and skips the remaining loads. In that case m_closed keeps
    // its earlier value, and the day is still shown below.
    try {
        m_fio->setText(employeeName(m_dm, m_idn));
        m_kinds = loadDayKinds(m_dm);
        m_combo->clear();
        for (const DayKind& kind : m_kinds)
            m_combo->addItem(kindItem(kind));
        m_closed = IsMonthClosed(m_dm, QStringLiteral("tabel"), m_year, m_month, m_employer);
    } catch (const std::exception& error) {
        Dialogs::current().message(QString::fromUtf8(error.what()));
    }
    m_hours->setEnabled(!m_closed);
    m_add->setEnabled(!m_closed);
    chooseDay(chosenDate());
}

QDate TF_Tabel::chosenDate() const {
    return m_cal->selectedDate();
}

// An invalid date, for example when the calendar has no selection, is ignored. Focus goes back to
// the kind box so the next entry starts with the kind.
void TF_Tabel::chooseDay(const QDate& date) {
    if (!date.isValid())
        return;
    m_data->setText(chosenDateText(date));
    try {
        m_entries.setTable(dayEntries(m_dm, m_idn, m_year, m_month, date.day()));
        showSummaries();
    } catch (const std::exception& error) {
        Dialogs::current().message(QString::fromUtf8(error.what()));
    }
    m_combo->setFocus();
}

void TF_Tabel::showSummaries() {
    const std::vector<KindTotal> totals = monthTotals(m_dm, m_idn, m_year, m_month);
    fillSummary(m_sg1, summaryRows(m_kinds, kAttendance, totals));
    fillSummary(m_sg2, summaryRows(m_kinds, kAbsence, totals));
}

void TF_Tabel::nextDay() {
    const QDate date = chosenDate();
    // On the month's last day nextDayInMonth returns the same date. Selecting that date again
    // would not emit selectionChanged, so chooseDay is called directly to reload it.
    const QDate next = nextDayInMonth(date);
    if (next != date)
        m_cal->setSelectedDate(next); // reloads through selectionChanged
    else
        chooseDay(date);
}

// The kind is looked up among the loaded kinds. An unknown id is shown as its bare number.
QString TF_Tabel::kindText(int kind) const {
    for (const DayKind& k : m_kinds)
        if (k.idn == kind)
            return QStringLiteral("«") + k.description.trimmed() + QStringLiteral("»");
    return QString::number(kind);
}

void TF_Tabel::addEntry() {
    // Guard for the hidden button, which can still be reached while the month is closed.
    if (m_closed)
        return; // `Hours` and the button are disabled
    const QDate date = chosenDate();
    const Month month{m_idn, m_year, m_month, m_employer};
    const QString symbol = itemSymbol(m_combo->currentText());
    const int hours = m_hours->value();
    std::vector<Entry> taken;
    // The first call uses Refuse and fills taken with the day's entries. Only on DayTaken is the
    // clerk asked, and only a confirmation triggers the second call with Replace. When the clerk
    // declines, the result stays DayTaken and the day is simply reloaded.
    AddResult result = timesheet::addEntry(m_dm, month, date.day(), symbol, hours, OnTakenDay::Refuse, &taken);
    if (result == AddResult::DayTaken) {
        // A day holds one kind of time: the clerk says whether the new mark replaces what is there.
        QStringList held;
        for (const Entry& e : taken)
            held << kindText(e.kind) + QStringLiteral(", %1 ч.").arg(e.hours);
        // The kind is found by comparing each kind's two-character item symbol with the chosen
        // one, and the last match wins. With no match it stays 0, which kindText prints as "0".
        int kind = 0;
        for (const DayKind& k : m_kinds)
            if (itemSymbol(kindItem(k)) == symbol)
                kind = k.idn;
        // The first arg fills %1 to %3 with date, held entries and kind; the second arg fills %4
        // with the hours.
        const QString question = QStringLiteral("На %1 уже отмечено: %2\nВ одном дне может быть только один вид "
                                                "времени. Заменить отметкой %3, %4 ч.?")
                                     .arg(date.toString(QStringLiteral("dd.MM.yyyy")), held.join(QStringLiteral("; ")),
                                          kindText(kind))
                                     .arg(hours);
        if (Dialogs::current().confirm(question, QStringLiteral("Внимание!")))
            result = timesheet::addEntry(m_dm, month, date.day(), symbol, hours, OnTakenDay::Replace);
    }
    // Checks the result of whichever call ran last, the Refuse call or the Replace call.
    if (result == AddResult::MonthClosed)
        noteResult(WriteResult::MonthClosed);
    chooseDay(date);
}

void TF_Tabel::deleteEntries() {
    const QDate date = chosenDate();
    // In a month already known to be closed the store is not called; only the closed-month message
    // is shown.
    noteResult(m_closed ? WriteResult::MonthClosed
                        : timesheet::deleteEntries(m_dm, {m_idn, m_year, m_month, m_employer}, date.day(),
                                                   itemSymbol(m_combo->currentText())));
    chooseDay(date);
}

void TF_Tabel::noteResult(WriteResult result) {
    // Any result other than MonthClosed is ignored here.
    if (result != WriteResult::MonthClosed)
        return; // a failure has been shown by the unit of work
    m_closed = true;
    m_hours->setEnabled(false);
    m_add->setEnabled(false);
    Dialogs::current().message(kMonthClosed);
}

void TF_Tabel::reject() {
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"),
                                   QStringLiteral("Внимание!")))
        QDialog::reject();
}

bool TF_Tabel::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // The key press is consumed, so EnterMovesFocus does not also move focus away from Hours after
    // the add.
    if (watched == m_hours && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // The typed number counts even when it has not been confirmed yet.
        m_hours->interpretText();
        addEntry();
        return true;
    }
    if (watched == m_tab && key == Qt::Key_Delete) {
        deleteEntries();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
