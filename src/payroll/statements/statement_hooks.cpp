#include "payroll/statements/statement_hooks.h"

#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "core/logs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "payroll/statements/statement_forms.h"
#include "payroll/statements/statement_store.h"
#include "piecework/TF_Brig.h"

#include <QPointer>
#include <QBoxLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace {

using statements::StatementKind;

TDM* openDatabase(PageHost& host) {
    TDM* dm = host.dm();
    return dm && dm->Database.isOpen() ? dm : nullptr;
}

// The request of the working period; the forms are saved under FormsLocal, the message names the
// same file under Forms.
statements::StatementRequest request(PageHost& host, StatementKind kind) {
    const Session& s = session();
    statements::StatementRequest r;
    r.kind = kind;
    r.year = s.year();
    r.month = s.CurrMonth;
    r.employer = s.CurrOrg;
    r.formsDir = s.FormsDir;
    r.outDir = formsFolder(FormsRoot::Local);
    r.periodText = host.panel(0);
    return r;
}

void show(const statements::StatementRequest& r, const ReportResult& result) {
    if (!result.ok()) {
        // A refusal (no one to list, an unknown brigade, a missing template) has its own words;
        // anything else (the database's refusal, a file not written) is said with its reason and
        // kept in the error log, where whoever helps the clerk will look.
        if (statements::isRefusal(result.error)) {
            Dialogs::current().message(result.error);
            return;
        }
        WriteErrorLog(QStringLiteral("Ведомость не сформирована: ") + result.error);
        Dialogs::current().message(QStringLiteral("Ошибка! Ведомость не сформирована:\r\n") + result.error);
        return;
    }
    const QString said = statements::successMessage(r.kind);
    if (!said.isEmpty()) {
        const QString local = formsFolder(FormsRoot::Local);
        const QString shown = formsFolder(FormsRoot::Shared);
        QString path = result.paths.first();
        if (path.startsWith(local))
            path = shown + path.mid(local.size());
        Dialogs::current().message(said + path);
    }
    openSavedForm(result.paths.first());
}

void run(PageHost& host, StatementKind kind, std::optional<int> brigade) {
    TDM* dm = openDatabase(host);
    if (!dm)
        return;
    statements::StatementRequest r = request(host, kind);
    r.brigade = brigade;
    show(r, statements::writeStatement(*dm, r));
}

bool monthChosen() {
    if (session().CurrMonth >= 1)
        return true;
    Dialogs::current().message(kChooseMonthFirst);
    return false;
}

// The brigade whose "№" (as the brigade list shows it) the clerk typed, as its key; an unknown
// number is said and gives nothing.
std::optional<int> brigadeNumbered(PageHost& host, int number) {
    TDM* dm = openDatabase(host);
    if (!dm)
        return std::nullopt;
    if (const std::optional<statements::BrigadeRef> b = statements::brigadeByNumber(*dm, session().CurrOrg, number))
        return b->idn;
    Dialogs::current().message(statements::noBrigadeNumbered(number));
    return std::nullopt;
}

std::optional<int> chooseBrigade(PageHost& host) {
    TDM* dm = openDatabase(host);
    return dm ? TF_Brig::choose(*dm, session().CurrOrg, host.hostWindow()) : std::nullopt;
}

// "Ведомость": the full form for a commercial installation, the health-care form otherwise.
void statementWindow(PageHost& host) {
    if (!openDatabase(host) || !monthChosen())
        return;
    if (session().InstallKind == u"Коммерческая") {
        if (const std::optional<int> b = chooseBrigade(host))
            run(host, StatementKind::Full, *b);
        return;
    }
    const std::optional<QString> typed =
        Dialogs::current().input(QStringLiteral("Введите номер бригады"), QStringLiteral("№: "), QStringLiteral("1"));
    if (!typed)
        return;
    bool ok = false;
    const int number = typed->trimmed().toInt(&ok);
    if (!ok || number < 0) {
        Dialogs::current().message(QStringLiteral("Введите номер бригады числом."));
        return;
    }
    if (const std::optional<int> brigade = brigadeNumbered(host, number))
        run(host, StatementKind::Health, *brigade);
}

QPushButton* addButton(QWidget* owner, QBoxLayout* column, const char* name, const QString& caption,
                       const QString& hint = {}) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    column->addWidget(b);
    return b;
}

// The column beside a page's list that holds the named control, so that what is added takes no
// width of its own; the page itself when there is none.
std::pair<QWidget*, QBoxLayout*> sideColumn(QWidget* page, const char* childName) {
    if (auto* child = page->findChild<QWidget*>(QString::fromLatin1(childName)))
        if (QWidget* side = child->parentWidget(); side && side != page)
            if (auto* column = qobject_cast<QBoxLayout*>(side->layout()))
                return {side, column};
    return {page, qobject_cast<QBoxLayout*>(page->layout())};
}

void attachPieceworkButtons(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Сдельщики"));
    if (!page)
        return;
    const auto [owner, outer] = sideColumn(page, "Lab_Da");
    if (!outer)
        return;
    auto* side = new QWidget(owner);
    side->setObjectName(QStringLiteral("Panel_Vedom"));
    auto* column = new QVBoxLayout(side);
    column->setContentsMargins(0, 0, 0, 0);
    // Above the column's closing stretch, when it has one.
    outer->insertWidget(outer->count() > 0 && outer->itemAt(outer->count() - 1)->spacerItem() ? outer->count() - 1
                                                                                              : outer->count(),
                        side);
    QObject::connect(addButton(side, column, "Btn_VedomSdel", QStringLiteral("Ведомость")), &QPushButton::clicked, side,
                     [&host] { statementWindow(host); });
    QObject::connect(addButton(side, column, "Btn_VedomTek", QStringLiteral("Создать Расчетную ведомость за тек. месяц")),
                     &QPushButton::clicked, side, [&host] {
                         if (!openDatabase(host) || !monthChosen())
                             return;
                         if (const std::optional<int> b = chooseBrigade(host))
                             run(host, StatementKind::Full, *b);
                     });
    QPushButton* all = addButton(side, column, "Btn_VedomAll", QStringLiteral("Общая ведомость"));
    QObject::connect(all, &QPushButton::clicked, side, [&host] {
        if (openDatabase(host) && monthChosen())
            run(host, StatementKind::Full, std::nullopt);
    });
    const auto brigadeForm = [&host, side, column](const char* name, const QString& caption, StatementKind kind) {
        QPushButton* b = addButton(side, column, name, caption);
        QObject::connect(b, &QPushButton::clicked, side, [&host, kind] {
            if (!openDatabase(host) || !monthChosen())
                return;
            if (const std::optional<int> brigade = chooseBrigade(host))
                run(host, kind, *brigade);
        });
        return b;
    };
    QPushButton* second = brigadeForm("Btn_Vedom2", QStringLiteral("Ведомость 2"), StatementKind::Second);
    QPushButton* third = brigadeForm("Btn_Vedom3", QStringLiteral("Ведомость 3"), StatementKind::Third);
    QPushButton* summary = addButton(side, column, "Btn_Svod", QStringLiteral("Сводная"));
    QObject::connect(summary, &QPushButton::clicked, side, [&host] {
        if (openDatabase(host) && monthChosen())
            run(host, StatementKind::Summary, std::nullopt);
    });
    QPushButton* sheets = addButton(side, column, "Btn_Listki", QStringLiteral("Расчетн. листки"));
    QObject::connect(sheets, &QPushButton::clicked, side, [&host] {
        if (!openDatabase(host) || !monthChosen())
            return;
        if (const std::optional<int> b = chooseBrigade(host))
            run(host, StatementKind::PaySheets, *b);
    });
    // The commercial-only forms follow the installation kind, which is known once the database
    // says it: decided now, and again after every connection (another database may be of the
    // other kind).
    const auto followInstallKind = [buttons = QList<QPointer<QPushButton>>{all, second, third, summary, sheets}] {
        const bool commercial = session().InstallKind.isEmpty() || session().InstallKind == u"Коммерческая";
        for (const QPointer<QPushButton>& b : buttons)
            if (b)
                b->setVisible(commercial);
    };
    followInstallKind();
    host.whenConnected(followInstallKind);
}

// The brigade's "№" and the print button, on a line of their own under the personnel page's tool bar.
void attachTimesheetPrint(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Отдел кадров"));
    // On a line of its own under the page's tool bar: the bar itself has no width to spare on a
    // small screen.
    QWidget* tools = page ? page->findChild<QWidget*>(QStringLiteral("ToolBar_Kadry")) : nullptr;
    auto* column = tools ? qobject_cast<QBoxLayout*>(tools->parentWidget()->layout()) : nullptr;
    if (!column)
        return;
    auto* row = new QWidget(tools->parentWidget());
    row->setObjectName(QStringLiteral("Panel_Tabel"));
    auto* line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    auto* number = new QSpinBox(row);
    number->setObjectName(QStringLiteral("Spin_BrigTabel"));
    number->setRange(0, 9999);
    number->setValue(1);
    number->setToolTip(QStringLiteral("Номер бригады для печати Табеля"));
    number->setButtonSymbols(QAbstractSpinBox::NoButtons);
    number->setMaximumWidth(number->fontMetrics().horizontalAdvance(QStringLiteral("9999")) + 12);
    auto* print = new QToolButton(row);
    print->setObjectName(QStringLiteral("Btn_PrintTabel"));
    print->setText(QStringLiteral("Табель"));
    print->setToolTip(QStringLiteral("Печать Табеля на выбранную бригаду на текущий месяц"));
    line->addWidget(number);
    line->addWidget(print);
    line->addStretch();
    column->insertWidget(column->indexOf(tools) + 1, row);
    QObject::connect(print, &QToolButton::clicked, row, [&host, number] {
        if (!openDatabase(host) || !monthChosen())
            return;
        if (!Dialogs::current().confirm(QStringLiteral("Печатать Табель на выбранную бригаду и месяц?")))
            return;
        if (const std::optional<int> brigade = brigadeNumbered(host, number->value()))
            run(host, StatementKind::Timesheet, *brigade);
    });
}

void attachGrouping(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Суммы ЕСН"));
    if (!page || !page->layout())
        return;
    auto* side = new QWidget(page);
    auto* line = new QHBoxLayout(side);
    line->setContentsMargins(0, 0, 0, 0);
    auto* b = addButton(side, line, "Btn_GrBuh", QStringLiteral("  Группировка начислений по группам бух. учета"));
    line->addStretch();
    page->layout()->addWidget(side);
    QObject::connect(b, &QPushButton::clicked, side, [&host] {
        if (!openDatabase(host) || !monthChosen())
            return;
        const QString before = host.panel(2);
        host.setPanel(2, QStringLiteral("Формирование отчета..."));
        run(host, StatementKind::Grouping, std::nullopt);
        host.setPanel(2, before);
    });
}

} // namespace

void attachStatements(PageHost& host) {
    host.registerWindow(QStringLiteral("Ведомость"), [&host](int) { statementWindow(host); });
    attachPieceworkButtons(host);
    attachGrouping(host);
    attachTimesheetPrint(host);
}
