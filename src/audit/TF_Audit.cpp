/*
 * Builds and drives the self-audit dialog: a month chooser and run button above a read-only
 * six-column grid, with a summary and save buttons below. runAudit turns the chosen month into a
 * month range on the stored request, calls audit::runAudit and refills the grid through fill. save
 * writes whatever result is current, which is empty before any run, as a form or as PDF into the
 * forms folder, then opens it.
 */
#include "audit/TF_Audit.h"

#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "audit/audit_report.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/fb/db_error.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TF_Audit::TF_Audit(TDM& dm, int year, int employer, QString formsDir, QWidget* parent)
    : QDialog(parent), m_dm(dm), m_formsDir(std::move(formsDir)) {
    setObjectName(QStringLiteral("TF_Audit"));
    setWindowTitle(QStringLiteral("Самопроверка"));
    m_request.year = year;
    m_request.employer = employer;

    m_month = new QComboBox(this);
    m_month->setObjectName(QStringLiteral("Combo_Month"));
    // Item data 0 stands for the whole year; the other items carry their month number, which
    // runAudit reads back.
    m_month->addItem(QStringLiteral("весь год"), 0);
    for (int m = 1; m <= 12; ++m)
        m_month->addItem(QString::number(m), m);
    auto* run = new QPushButton(QStringLiteral("Проверить"), this);
    run->setObjectName(QStringLiteral("Btn_Run"));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("%1 год, месяц:").arg(year), this));
    top->addWidget(m_month);
    top->addWidget(run);
    top->addStretch();

    // The six columns follow the cells built in fill: employee, month, check, figure, stored,
    // expected.
    m_grid = new QTableWidget(0, 6, this);
    m_grid->setObjectName(QStringLiteral("Grid_Audit"));
    m_grid->setHorizontalHeaderLabels({QStringLiteral("Работник"), QStringLiteral("Месяц"), QStringLiteral("Проверка"),
                                       QStringLiteral("Показатель"), QStringLiteral("Записано"),
                                       QStringLiteral("Должно быть")});
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->verticalHeader()->hide();
    m_grid->horizontalHeader()->setStretchLastSection(true);

    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("Label_Summary"));
    auto* ods = new QPushButton(QStringLiteral("Сохранить .ods"), this);
    ods->setObjectName(QStringLiteral("Btn_Ods"));
    auto* pdf = new QPushButton(QStringLiteral("Сохранить PDF"), this);
    pdf->setObjectName(QStringLiteral("Btn_Pdf"));
    auto* close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("Btn_Close"));
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_summary, 1);
    bottom->addWidget(ods);
    bottom->addWidget(pdf);
    bottom->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_grid, 1);
    layout->addLayout(bottom);
    resize(900, 520);

    // Nothing runs on construction; the caller starts the audit itself, as attachAuditButton does
    // before exec.
    connect(run, &QPushButton::clicked, this, [this] { runAudit(); });
    connect(ods, &QPushButton::clicked, this, [this] { save(false); });
    connect(pdf, &QPushButton::clicked, this, [this] { save(true); });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool TF_Audit::runAudit() {
    // Earlier years are refused with a message and leave the previous result and grid as they
    // were.
    if (m_request.year < audit::kFirstAuditedYear) {
        Dialogs::current().message(
            QStringLiteral("Самопроверка проводится за годы с %1-го.").arg(audit::kFirstAuditedYear));
        return false;
    }
    const int month = m_month->currentData().toInt();
    // Example: item 0 gives months 1 to 12; item 5 gives months 5 to 5.
    m_request.firstMonth = month == 0 ? 1 : month;
    m_request.lastMonth = month == 0 ? 12 : month;
    try {
        m_result = audit::runAudit(m_dm, m_request);
    } catch (const fb::DbError& e) {
        // Clearing before fill empties the grid, so a failed rerun does not leave the earlier
        // findings on show.
        m_result = {};
        fill();
        showReadFailure(QStringLiteral("данные самопроверки"), e);
        return false;
    }
    fill();
    return true;
}

void TF_Audit::fill() {
    // The row count is set first so each finding fills its own row; setItem hands each item to the
    // grid.
    m_grid->setRowCount(int(m_result.findings.size()));
    int row = 0;
    for (const audit::Finding& f : m_result.findings) {
        const QStringList cells{audit::employeeText(f), audit::monthText(f), audit::checkTitle(f.check), f.what,
                                f.stored, f.expected};
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            // Columns 1, 4 and 5 hold the month and amounts or counts, so they are right-aligned.
            if (column == 1 || column >= 4)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            m_grid->setItem(row, column, item);
        }
        ++row;
    }
    m_grid->resizeColumnsToContents();
    m_summary->setText(audit::summaryText(m_result));
}

void TF_Audit::save(bool pdf) {
    // The request written is the one of the last run, even if the month chooser has changed since.
    const ReportResult saved = pdf ? audit::writeAuditPdf(m_result, m_request, m_formsDir)
                                   : audit::writeAuditForm(m_result, m_request, m_formsDir);
    if (!saved.ok()) {
        Dialogs::current().message(saved.error);
        return;
    }
    // The first written path is both shown and opened.
    Dialogs::current().message(QStringLiteral("Документ сохранён в \r\n") + saved.paths.first());
    openSavedForm(saved.paths.first());
}
