/*
 * Shows a month's seven payroll totals for one employer and, on request, writes the
 * accounting-system exchange files for that month. Picking a month reads the totals through
 * bank::monthTotals, using the year typed at that moment. Preparing the export checks the year and
 * month, enlarges the window to reveal the log, and builds an ExchangeRequest from the bank
 * settings. It then lists the written paths in the log. Only Esc asks for confirmation before the
 * dialog closes.
 */
#include "payroll/bank/TF_Exp1C.h"

#include "app/enter_moves_focus.h"
#include "app/money_box.h"
#include "core/dialogs.h"
#include "payroll/bank/accounting_exchange.h"
#include "payroll/bank/bank_settings.h"

#include <QComboBox>
#include <QDateTime>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog opens at the closed height and grows to the open height when an export starts, so the
// log fields below the buttons come into view.
constexpr int kClosedHeight = 317; // the log fields hidden
constexpr int kOpenHeight = 580;

} // namespace

TF_Exp1C::TF_Exp1C(TDM& dm, int employer, QWidget* parent) : QDialog(parent), m_dm(dm), m_employer(employer) {
    setObjectName(QStringLiteral("TF_Exp1C"));
    setWindowTitle(QStringLiteral("   Экспорт данных в систему 1С:Предприятие 8.2"));
    auto* column = new QVBoxLayout(this);
    auto* period = new QHBoxLayout;
    m_year = new QLineEdit(QStringLiteral("2012"), this);
    m_year->setObjectName(QStringLiteral("Edit_God"));
    m_year->setMaxLength(4);
    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("Combo_Mes"));
    m_month->addItems({QStringLiteral("январь"), QStringLiteral("февраль"), QStringLiteral("март"),
                       QStringLiteral("апрель"), QStringLiteral("май"), QStringLiteral("июнь"), QStringLiteral("июль"),
                       QStringLiteral("август"), QStringLiteral("сентябрь"), QStringLiteral("октябрь"),
                       QStringLiteral("ноябрь"), QStringLiteral("декабрь")});
    // No month is selected at first, so showTotals does nothing until the clerk picks one, and
    // prepareExport demands a choice.
    m_month->setCurrentIndex(-1);
    period->addWidget(m_year);
    period->addWidget(m_month);
    column->addLayout(period);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Выгружено:"), this), 0, 2);
    // Row i+1 of the grid shows captions[i], and its Sum box receives totals[i]. This order must
    // therefore match the order of the sums that monthTotals selects.
    static const char* const captions[7] = {"Выплачено через Банк:",   "Больничные (соцстрах):",
                                            "Б/листы (2 дня предпр):", "Профсоюзные взносы:",
                                            "Удержано подох. налога:", "Получено в кассе:",
                                            "По исполнит. листам:"};
    for (int i = 0; i < 7; ++i) {
        grid->addWidget(new QLabel(QString::fromUtf8(captions[i]), this), i + 1, 0);
        QLineEdit* total = shownMoneyBox(this, QStringLiteral("Sum%1").arg(i + 1));
        m_totals.append(total);
        grid->addWidget(total, i + 1, 1);
        grid->addWidget(shownMoneyBox(this, QStringLiteral("Vigr%1").arg(i + 1)), i + 1, 2);
    }
    column->addLayout(grid);

    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("   Подготовить экспорт"), this);
    ok->setObjectName(QStringLiteral("Btn_Ok"));
    auto* save = new QPushButton(QStringLiteral("  Сохранить"), this);
    save->setObjectName(QStringLiteral("Btn_Save"));
    auto* cancel = new QPushButton(QStringLiteral("  Отказаться. Выйти"), this);
    cancel->setObjectName(QStringLiteral("Btn_Cancel"));
    buttons->addWidget(ok);
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    column->addLayout(buttons);

    m_log = new QPlainTextEdit(this);
    m_log->setObjectName(QStringLiteral("Mem"));
    m_log->setReadOnly(true);
    column->addWidget(m_log);
    for (const char* name : {"Mem_In", "Mem_Out"}) {
        auto* log = new QPlainTextEdit(this);
        log->setObjectName(QString::fromLatin1(name));
        log->setReadOnly(true);
        column->addWidget(log);
    }

    connect(m_month, &QComboBox::currentIndexChanged, this, [this] { showTotals(); });
    connect(ok, &QPushButton::clicked, this, [this] { prepareExport(); });
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    EnterMovesFocus::install(this);
    resize(520, kClosedHeight);
}

void TF_Exp1C::showTotals() {
    // currentIndex is -1 when no month is selected, which gives 0 and an early return; index 0
    // ("январь") gives month 1.
    const int month = m_month->currentIndex() + 1;
    if (month < 1)
        return;
    // The year is read from the box as it stands now, and only a month change triggers this, so
    // editing the year alone does not refresh the totals.
    const bank::MonthTotals totals = bank::monthTotals(m_dm, m_employer, m_year->text().trimmed().toInt(), month);
    for (int i = 0; i < 7; ++i)
        showAmount(m_totals[i], totals[size_t(i)]);
    repaint();
}

void TF_Exp1C::logLine(const QString& text) {
    // Each line is prefixed with the time as hh-mm-ss:zzz, for example "14-05-09:123 Подготовка
    // расчета..".
    m_log->appendPlainText(QTime::currentTime().toString(QStringLiteral("hh-mm-ss:zzz")) + u' ' + text);
}

void TF_Exp1C::prepareExport() {
    bool ok = false;
    const int year = m_year->text().trimmed().toInt(&ok);
    const int month = m_month->currentIndex() + 1;
    // The trimmed year must be exactly four characters that parse to at least 1000: "2012" passes,
    // "212" fails on length, and "0999" fails by value (999).
    if (!ok || m_year->text().trimmed().size() != 4 || year < 1000) {
        Dialogs::current().message(QStringLiteral("Год - четыре цифры"));
        return;
    }
    if (month < 1) {
        Dialogs::current().message(QStringLiteral("Выберите месяц"));
        return;
    }
    // The window grows before anything is written, so the log lines are visible as they are added.
    resize(width(), kOpenHeight);
    logLine(QStringLiteral("Подготовка расчета.."));
    bank::ExchangeRequest request;
    request.employer = m_employer;
    request.year = year;
    request.month = month;
    // The template, output folder and header file come from the bank settings as they are at the
    // moment of the click.
    request.templatePath = bank::exchangeTemplate();
    request.outDir = bank::exchangeFolder();
    request.headerPath = bank::exchangeHeaderFile();
    const ReportResult result = bank::writeAccountingExchange(m_dm, request);
    // On failure the error appears only in a message box; the log keeps just its first line.
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    logLine(QStringLiteral("Создание шапки.."));
    // result.paths holds the exchange file and then the header file, in the order
    // writeAccountingExchange returns them.
    for (const QString& path : result.paths)
        logLine(path);
}

void TF_Exp1C::keyPressEvent(QKeyEvent* event) {
    // Keys other than Esc keep QDialog's own handling.
    if (event->key() != Qt::Key_Escape) {
        QDialog::keyPressEvent(event);
        return;
    }
    // Only a confirmed Esc closes the dialog. reject is not overridden here, so the "Отказаться"
    // button closes without asking.
    if (Dialogs::current().confirm(QStringLiteral("Желаете выйти без сохранения?"), QStringLiteral("Внимание!")))
        reject();
}
