/*
 * Attaches the bank tab's controller to the host window and wires two extra entry points: the
 * bonus table button and the accounting export menu item. BankPage builds a scrolling panel whose
 * widgets are later found again by object name, so those names are the shared state between build
 * and every action. Switching onto the tab settles the register folder and loads the current
 * employer's bank details into the fields; switching away saves them back. Each button handler
 * first checks for an open database and then calls a bank:: function, with session().CurrOrg as
 * the employer. The handler reports the outcome through Dialogs or opens the saved form.
 */
#include "payroll/bank/bank_page.h"

#include "app/browse_query.h"
#include "app/date_box.h"
#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/helpers/files.h"
#include "payroll/bank/TF_Bank_Money.h"
#include "payroll/bank/TF_Exp1C.h"
#include "payroll/bank/TF_TablePrem.h"
#include "payroll/bank/account_list.h"
#include "payroll/bank/bank_forms.h"
#include "payroll/bank/bank_register_export.h"
#include "payroll/bank/bank_settings.h"

#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QScrollArea>
#include <QScrollBar>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The tab is located by this title through PageHost::page.
const QString kBankPage = QStringLiteral("СберБанк");

// A null page yields null. Otherwise findChild searches all descendants, so a widget is found
// wherever it sits in the layout.
template <typename T>
T* child(QWidget* page, const char* name) {
    return page ? page->findChild<T*>(QString::fromLatin1(name)) : nullptr;
}

// The handler is connected with context as receiver, so it stops firing once context is destroyed;
// the button itself is owned by owner.
void addButton(QWidget* owner, QLayout* layout, const char* name, const QString& caption, const QString& hint,
               QObject* context, std::function<void()> handler) {
    auto* b = new QPushButton(caption, owner);
    b->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        b->setToolTip(hint);
    layout->addWidget(b);
    QObject::connect(b, &QPushButton::clicked, context, std::move(handler));
}

// Returns null both when there is no data module and when its database is closed, so every action
// that starts with this check does nothing on a closed database.
TDM* openDatabase(PageHost& host) {
    TDM* dm = host.dm();
    return dm && dm->Database.isOpen() ? dm : nullptr;
}

} // namespace

// A BankPage is created as a direct QObject child of the host window, so finding one there means
// the pages were already attached; a second call then returns without adding duplicate buttons or
// connections.
void attachBankPages(PageHost& host) {
    QWidget* window = host.hostWindow();
    if (window->findChild<BankPage*>(QString(), Qt::FindDirectChildrenOnly))
        return;
    if (QWidget* page = host.page(kBankPage))
        new BankPage(host, page);

    // The bonus table's speed button on "Сдельщики" (a flat push button: the page's tool buttons
    // are the timesheet's).
    if (QWidget* piecework = host.page(QStringLiteral("Сдельщики"))) {
        auto* button = new QPushButton(piecework);
        button->setFlat(true);
        button->setObjectName(QStringLiteral("Btn_TablePrem"));
        button->setText(QStringLiteral("Премии"));
        button->setToolTip(QStringLiteral("Вызов таблицы Премирования"));
        if (QLayout* layout = piecework->layout())
            layout->addWidget(button);
        // The lambda keeps host by reference, so the host must outlive the window's connections;
        // the table dialog runs modally on the stack.
        QObject::connect(button, &QPushButton::clicked, window, [&host] {
            if (TDM* dm = openDatabase(host)) {
                TF_TablePrem table(*dm, host.hostWindow());
                table.exec();
            }
        });
    }
    // The menu item is matched by its exact caption, trailing space included.
    if (QAction* item = host.menuAction(QStringLiteral("Выгрузка в 1С Предприятие ")))
        QObject::connect(item, &QAction::triggered, window, [&host] {
            if (TDM* dm = openDatabase(host)) {
                TF_Exp1C exchange(*dm, session().CurrOrg, host.hostWindow());
                exchange.exec();
            }
        });
}

// Parenting to the host window ties this object's lifetime to the window. The grid filter routes
// Enter and F4 to enterAmount and editAccount.
BankPage::BankPage(PageHost& host, QWidget* page) : QObject(host.hostWindow()), m_host(host), m_page(page) {
    setObjectName(QStringLiteral("BankPage"));
    m_grid = page->findChild<QAbstractItemView*>(QStringLiteral("DBGrid11"));
    if (m_grid)
        m_grid->installEventFilter(this);
    build(page);
    if (QTabWidget* tabs = tabsOf(page)) {
        // shown records whether this page was current at the previous tab change. tabShown and
        // tabLeft therefore run only on a transition onto or off the page, not on every change
        // between other tabs.
        auto shown = std::make_shared<bool>(false);
        connect(tabs, &QTabWidget::currentChanged, this, [this, tabs, shown] {
            const bool now = tabs->currentWidget() == m_page;
            if (now && !*shown)
                tabShown();
            else if (!now && *shown)
                tabLeft();
            *shown = now;
        });
    }
}

// Object names given here are the keys that text(), date(), description() and the other handlers
// use to find the widgets later.
void BankPage::build(QWidget* page) {
    auto* panel = new QWidget(page);
    panel->setObjectName(QStringLiteral("Bank_Panel"));
    auto* column = new QVBoxLayout(panel);

    // The document: "Период (за какой месяц и год)", the month, "Основание - описание"; the date
    // and the description's label are the page's own.
    auto* documentBox = new QGroupBox(QStringLiteral("Период (за какой месяц и год)"), panel);
    auto* doc = new QGridLayout(documentBox);
    auto* year = new QSpinBox(documentBox);
    year->setObjectName(QStringLiteral("Bank_God"));
    year->setRange(2000, 2100);
    // Falls back to the calendar year when the session has no year; a non-positive value counts as
    // none.
    year->setValue(session().year() > 0 ? session().year() : QDate::currentDate().year());
    auto* month = new QComboBox(documentBox);
    month->setObjectName(QStringLiteral("Bank_Mes"));
    month->addItems(bank::monthNames());
    auto* basis = new QComboBox(documentBox);
    basis->setObjectName(QStringLiteral("Bank_Osn"));
    basis->addItems(bank::paymentBases());
    doc->addWidget(year, 0, 0);
    doc->addWidget(month, 0, 1);
    doc->addWidget(new QLabel(QStringLiteral("Основание - описание"), documentBox), 1, 0);
    doc->addWidget(basis, 1, 1);
    column->addWidget(documentBox);
    // Any change to year, month or basis renames the current document.
    connect(year, &QSpinBox::editingFinished, this, [this] { recomputeDescription(); });
    connect(month, &QComboBox::currentIndexChanged, this, [this] { recomputeDescription(); });
    connect(basis, &QComboBox::currentIndexChanged, this, [this] { recomputeDescription(); });
    // The document date box belongs to the page's own layout and may be absent, in which case only
    // the panel's controls trigger recomputation.
    if (auto* date = child<DateBox>(page, "Bank_Data"))
        connect(date, &QLineEdit::editingFinished, this, [this] { recomputeDescription(); });

    // "   Реквизиты платежного поручения   "
    auto* orderBox = new QGroupBox(QStringLiteral("   Реквизиты платежного поручения   "), panel);
    auto* form = new QFormLayout(orderBox);
    // The lambda captures form and orderBox by reference, which is sound only because it is called
    // within build.
    const auto field = [&](const char* name, const QString& caption) {
        auto* f = new QLineEdit(orderBox);
        f->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, f);
        return f;
    };
    const auto dateField = [&](const char* name, const QString& caption) {
        auto* f = new DateBox(orderBox);
        f->setObjectName(QString::fromLatin1(name));
        form->addRow(caption, f);
        return f;
    };
    field("Bank_Plat_Nomer", QStringLiteral("Номер"));
    dateField("Bank_Plat_Data", QStringLiteral("от"));
    field("Bank_Naim", QStringLiteral("Сбербанк:"));
    field("Bank_Count", QStringLiteral("Счет №"));
    field("Bank_Org", QStringLiteral("Название:"));
    field("Bank_OGRN", QStringLiteral("ОГРН:"));
    field("Bank_Dog_Nom", QStringLiteral("договор №"));
    dateField("Bank_Dog_Data", QStringLiteral("от"));
    field("Bank_Nomer", QStringLiteral("номер организации в системе расчетов банка"));
    column->addWidget(orderBox);

    auto* buttons = new QGridLayout;
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    addButton(panel, left, "Btn_Summa", QStringLiteral("Ввести сумму (Enter)"),
              QStringLiteral("Определить сумму ЗП для перечисления\r\n\"0.00\" - не выгружается (для стирания "
                             "ошибочных данных)"),
              this, [this] { enterAmount(); });
    addButton(panel, left, "Btn_Lic", QStringLiteral("Оформить лицевой счет (F4)"),
              QStringLiteral("Ввести/корректировать номер лицевого счета, открытого в Сбербанке"), this,
              [this] { editAccount(); });
    addButton(panel, left, "BitBtn14", QStringLiteral("Сумма по документу"), {}, this, [this] { showTotals(); });
    addButton(panel, left, "Btn_History", QStringLiteral("История выплат"), {}, this, [this] { printHistory(); });
    addButton(panel, left, "Btn_Refresh", QStringLiteral("Обновить"), QStringLiteral("Обновить данные списка"), this,
              [this] { m_host.RefreshPersonal(); });
    addButton(panel, right, "Btn_Export", QStringLiteral(" Экспорт в Банк"), {}, this, [this] { exportRegister(); });
    addButton(panel, right, "Btn_ExpLic", QStringLiteral("Экспорт л/с"), {}, this, [this] { exportAccounts(); });
    addButton(panel, right, "Btn_Print", QStringLiteral("Печать в файл"), {}, this, [this] { printRegister(); });
    addButton(panel, right, "Btn_Otzyv", QStringLiteral("Отозвать пл/пор."), {}, this, [this] { revokeSelected(); });
    addButton(panel, right, "Btn_Reset", QStringLiteral("Скинуть нумерацию файлов в 0"),
              QStringLiteral("Обычно в начале года"), this, [this] { resetCounter(); });
    buttons->addLayout(left, 0, 0);
    buttons->addLayout(right, 0, 1);
    column->addLayout(buttons);

    auto* listBox = new QGroupBox(QStringLiteral("   Уже созданные документы   "), panel);
    auto* listLayout = new QVBoxLayout(listBox);
    // The list starts empty; listDocuments fills it each time the table gains focus.
    m_documents = new QTableWidget(0, 2, listBox);
    m_documents->setObjectName(QStringLiteral("Grid_Bank_Exp"));
    m_documents->setHorizontalHeaderLabels({QStringLiteral("Дата"), QStringLiteral("Описание")});
    m_documents->horizontalHeader()->setStretchLastSection(true);
    m_documents->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_documents->setSelectionMode(QAbstractItemView::SingleSelection);
    m_documents->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The filter catches FocusIn on the table to reload it.
    m_documents->installEventFilter(this);
    listLayout->addWidget(m_documents);
    column->addWidget(listBox, 1);

    // The panel scrolls rather than making the page, and with it the main window, taller than a
    // small screen.
    auto* scroll = new QScrollArea(page);
    scroll->setObjectName(QStringLiteral("Bank_Scroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(panel);
    // The horizontal bar is off, so the minimum width reserves room for the vertical bar beside
    // the panel's preferred width.
    scroll->setMinimumWidth(panel->sizeHint().width() + scroll->verticalScrollBar()->sizeHint().width());
    page->layout()->addWidget(scroll);
    // Sets the label once the controls exist, so the page opens naming a document.
    recomputeDescription();
}

TDM* BankPage::database() const { return openDatabase(m_host); }

// Returns 0 when the personal query is closed or empty; callers treat 0 as no employee chosen.
int BankPage::currentIdn() const {
    BrowseQuery& personal = m_host.Personal();
    return personal.isOpen() && personal.rowCount() > 0 ? int(personal.field(QStringLiteral("IDN")).toInt()) : 0;
}

// Missing fields read as empty text, and present ones are trimmed.
QString BankPage::text(const char* name) const {
    if (auto* f = child<QLineEdit>(m_page, name))
        return f->text().trimmed();
    return QString();
}

// A missing date box reads as an invalid QDate.
QDate BankPage::date(const char* name) const {
    if (auto* f = child<DateBox>(m_page, name))
        return f->date();
    return QDate();
}

// Month index 0 becomes month 1, so the month list is expected in calendar order. Returns an empty
// description when any of the three controls is missing.
QString BankPage::description() const {
    auto* year = child<QSpinBox>(m_page, "Bank_God");
    auto* month = child<QComboBox>(m_page, "Bank_Mes");
    auto* basis = child<QComboBox>(m_page, "Bank_Osn");
    if (!year || !month || !basis)
        return QString();
    return bank::documentDescription(year->value(), month->currentIndex() + 1, basis->currentText(),
                                     date("Bank_Data"));
}

// Stops early when the label already shows this description, so the personal list is refreshed
// only when the document actually changes.
void BankPage::recomputeDescription() {
    auto* label = child<QLabel>(m_page, "Bank_Label");
    if (!label)
        return;
    const QString now = description();
    if (label->text() == now)
        return;
    label->setText(now);
    // The amount beside the list is of the new document.
    if (database() && m_host.Personal().isOpen())
        m_host.RefreshPersonal();
}

// bankNumber is set only when "Bank_Nomer" parses as an integer; empty or non-numeric text leaves
// it at its default.
bank::Requisites BankPage::requisitesOnTab() const {
    bank::Requisites r;
    r.bankOffice = text("Bank_Naim");
    r.account = text("Bank_Count");
    r.employerName = text("Bank_Org");
    r.ogrn = text("Bank_OGRN");
    r.contract = text("Bank_Dog_Nom");
    r.contractDate = date("Bank_Dog_Data");
    bool ok = false;
    const int number = text("Bank_Nomer").toInt(&ok);
    if (ok)
        r.bankNumber = number;
    return r;
}

// The bank number comes through requisitesOnTab so both structures use the same parsing.
bank::PaymentOrder BankPage::orderOnTab() const {
    bank::PaymentOrder o;
    o.number = text("Bank_Plat_Nomer");
    o.date = date("Bank_Plat_Data");
    o.bankOffice = text("Bank_Naim");
    o.ogrn = text("Bank_OGRN");
    o.employerName = text("Bank_Org");
    o.account = text("Bank_Count");
    o.contractNumber = text("Bank_Dog_Nom");
    o.contractDate = date("Bank_Dog_Data");
    o.bankNumber = requisitesOnTab().bankNumber;
    return o;
}

// Runs each time the tab becomes current. It overwrites the requisite fields with what is stored
// for the current employer, resets both dates to today, takes the year from the session, and puts
// focus on the document date.
void BankPage::tabShown() {
    TDM* dm = database();
    if (!dm)
        return;
    // A register export killed between its commit and its move is finished (or discarded) before
    // the clerk sees the counter or exports again.
    if (const QString problem = bank::settleRegisterFolder(*dm, bank::registerFolder()); !problem.isEmpty())
        Dialogs::current().message(problem);
    const bank::Requisites r = bank::readRequisites(*dm, session().CurrOrg);
    const auto set = [this](const char* name, const QString& value) {
        if (auto* f = child<QLineEdit>(m_page, name))
            f->setText(value);
    };
    set("Bank_Naim", r.bankOffice);
    set("Bank_Count", r.account);
    set("Bank_Org", r.employerName);
    set("Bank_OGRN", r.ogrn);
    set("Bank_Dog_Nom", r.contract);
    set("Bank_Nomer", r.bankNumber ? QString::number(*r.bankNumber) : QString());
    if (auto* f = child<DateBox>(m_page, "Bank_Dog_Data"))
        f->setDate(r.contractDate);
    for (const char* name : {"Bank_Plat_Data", "Bank_Data"})
        if (auto* f = child<DateBox>(m_page, name))
            f->setDate(QDate::currentDate());
    if (auto* year = child<QSpinBox>(m_page, "Bank_God"))
        year->setValue(session().year());
    recomputeDescription();
    if (auto* f = child<DateBox>(m_page, "Bank_Data"))
        f->setFocus();
}

// Requisites are saved only here, so edits to the fields reach the database when the clerk
// switches to another tab.
void BankPage::tabLeft() {
    if (TDM* dm = database())
        bank::saveRequisites(*dm, session().CurrOrg, requisitesOnTab());
}

// Needs an open database, a chosen employee and a valid document date. The dialog opens with the
// amount already stored for this employee, date and description, or zero when there is none. The
// list is refreshed only if the dialog is accepted.
void BankPage::enterAmount() {
    TDM* dm = database();
    const int idn = currentIdn();
    if (!dm || idn == 0)
        return;
    const QDate day = date("Bank_Data");
    if (!day.isValid()) {
        Dialogs::current().message(QStringLiteral("Проверьте дату документа"));
        return;
    }
    BrowseQuery& personal = m_host.Personal();
    TF_Bank_Money::Transfer t;
    t.employer = session().CurrOrg;
    t.idn = idn;
    t.fullName = QStringList{personal.field(QStringLiteral("FAM")).toString().trimmed(),
                             personal.field(QStringLiteral("IMA")).toString().trimmed(),
                             personal.field(QStringLiteral("OTCH")).toString().trimmed()}
                     .join(u' ');
    t.date = day;
    t.description = description();
    t.amount = bank::payment(*dm, t.employer, idn, day, t.description).value_or(Money());
    TF_Bank_Money window(*dm, t, m_host.hostWindow());
    if (window.exec() == QDialog::Accepted)
        m_host.RefreshPersonal();
}

// Cancelling, or entering the current number (compared after trimming), changes nothing. "Сделано"
// appears only when setAccount reports success, but the list is refreshed either way.
void BankPage::editAccount() {
    TDM* dm = database();
    const int idn = currentIdn();
    if (!dm || idn == 0)
        return;
    const QString current = bank::accountOf(*dm, idn);
    const std::optional<QString> typed =
        Dialogs::current().input(QStringLiteral("Внимание!"), QStringLiteral("Введите номер лицевого счета"), current);
    if (!typed || typed->trimmed() == current)
        return;
    if (bank::setAccount(*dm, idn, *typed))
        Dialogs::current().message(QStringLiteral("Сделано"));
    m_host.RefreshPersonal();
}

// Totals are for the document that the tab's fields currently name.
void BankPage::showTotals() {
    if (TDM* dm = database())
        Dialogs::current().message(bank::totalsMessage(bank::documentTotals(*dm, session().CurrOrg, description())));
}

// Asks for confirmation naming the document, then writes the register into the register folder. A
// failure is shown as a message; when the cause is kNothingToExport, the employees without an
// account number are listed.
void BankPage::exportRegister() {
    TDM* dm = database();
    if (!dm)
        return;
    const QString desc = description();
    if (!Dialogs::current().confirm(QStringLiteral("Выгрузить базу для передачи в Сбербанк?\r\n") + desc))
        return;
    bank::RegisterExportRequest request;
    request.employer = session().CurrOrg;
    request.description = desc;
    request.order = orderOnTab();
    request.outDir = bank::registerFolder();
    const bank::RegisterExportResult result = bank::writeBankRegister(*dm, request);
    if (!result.ok()) {
        QString why = result.file.error;
        if (why == bank::kNothingToExport && !result.withoutAccount.isEmpty())
            why += QStringLiteral("\r\nНет номера лицевого счета: ") + result.withoutAccount.join(QStringLiteral(", "));
        Dialogs::current().message(why);
        return;
    }
    // The file stays in the export folder; a copy goes where the user says.
    const QString built = result.file.paths.first();
    QString shown = built;
    const QString chosen = Dialogs::current().saveFile(QStringLiteral("Сохранить файл для Сбербанка"), built,
                                                       QStringLiteral("DBF (*.dbf)"));
    // Paths are compared in absolute form so that choosing the built file itself does not copy it
    // onto itself.
    if (!chosen.isEmpty() && QFileInfo(chosen).absoluteFilePath() != QFileInfo(built).absoluteFilePath()) {
        try {
            CopyFileKeepDate(built, chosen);
            shown = chosen;
        } catch (const std::exception& e) {
            // A failed copy is reported, and the final message still names the file in the export
            // folder.
            Dialogs::current().message(QStringLiteral("Не удалось скопировать файл: ") + QString::fromUtf8(e.what()));
        }
    }
    Dialogs::current().message(bank::registerMessage(shown, result));
}

// Contract, employer name and account are taken from the tab's fields, including unsaved edits;
// branch, BIK and document id come from the bank settings.
void BankPage::exportAccounts() {
    TDM* dm = database();
    if (!dm)
        return;
    bank::AccountListRequest request;
    request.employer = session().CurrOrg;
    request.year = session().year();
    request.outDir = bank::accountListFolder();
    request.branch = bank::bankBranch();
    request.bik = bank::bankBik();
    request.documentId = bank::accountListDocumentId();
    request.contract = text("Bank_Dog_Nom");
    request.employerName = text("Bank_Org");
    request.account = text("Bank_Count");
    const bank::AccountListResult result = bank::writeAccountList(*dm, request);
    if (!result.ok()) {
        Dialogs::current().message(result.file.error);
        return;
    }
    Dialogs::current().message(QStringLiteral("Информация по лицевым счетам успешно выгружена:\r\n") +
                               QDir::toNativeSeparators(result.file.paths.first()));
}

// Year, month, basis and date go separately so the saved file name can be built from them; on
// success the form is opened.
void BankPage::printRegister() {
    TDM* dm = database();
    if (!dm)
        return;
    bank::RegisterFormRequest r;
    r.employer = session().CurrOrg;
    r.description = description();
    r.orderNumber = text("Bank_Plat_Nomer");
    r.orderDate = date("Bank_Plat_Data");
    if (auto* year = child<QSpinBox>(m_page, "Bank_God"))
        r.year = year->value();
    if (auto* month = child<QComboBox>(m_page, "Bank_Mes"))
        r.month = month->currentText();
    if (auto* basis = child<QComboBox>(m_page, "Bank_Osn"))
        r.basis = basis->currentText();
    r.documentDate = date("Bank_Data");
    r.formsDir = session().FormsDir;
    const ReportResult result = bank::writeRegisterForm(*dm, r);
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    openSavedForm(result.paths.first());
}

void BankPage::printHistory() {
    TDM* dm = database();
    const int idn = currentIdn();
    if (!dm || idn == 0)
        return;
    const ReportResult result =
        bank::writeHistoryForm(*dm, {session().CurrOrg, idn, session().year(), session().FormsDir});
    if (!result.ok()) {
        Dialogs::current().message(result.error);
        return;
    }
    openSavedForm(result.paths.first());
}

// The document is identified by the description in column 1 of the selected row. A false result
// from revokeDocument ends silently. Otherwise the revoked document is read back for its order
// number, date and sum, and an invalid date prints as empty.
void BankPage::revokeSelected() {
    TDM* dm = database();
    if (!dm || !m_documents)
        return;
    const int row = m_documents->currentRow();
    if (row < 0 || !m_documents->item(row, 1))
        return;
    const QString desc = m_documents->item(row, 1)->text();
    if (!Dialogs::current().confirm(QStringLiteral("Отозвать плат. поручение?\r\n") + desc))
        return;
    const int employer = session().CurrOrg;
    if (!bank::revokeDocument(*dm, employer, desc))
        return;
    const bank::RevokedDocument d = bank::revokedDocument(*dm, employer, desc);
    Dialogs::current().message(QStringLiteral("Платежное поручение №") + d.orderNumber + QStringLiteral(" от ") +
                               (d.orderDate.isValid() ? d.orderDate.toString(QStringLiteral("dd.MM.yyyy")) : QString()) +
                               QStringLiteral("\r\nна общую сумму: ") + d.sum.toString(2) +
                               QStringLiteral(" руб.\r\nОтозвано (не влияет на \"Историю выплат\")"));
}

void BankPage::resetCounter() {
    TDM* dm = database();
    if (!dm)
        return;
    // Resets only after confirmation, and only for the current employer.
    if (Dialogs::current().confirm(
            QStringLiteral("Сбросить счетчик отправленных файлов в 0?\r\n...обычно в начале года...")))
        bank::resetFileCounter(*dm, session().CurrOrg);
}

// The selected row index, not the document, is kept across the reload; if the list shrinks below
// it, nothing is selected. setRowCount drops surplus rows, and the table takes ownership of the
// new items.
void BankPage::listDocuments() {
    TDM* dm = database();
    if (!dm || !m_documents)
        return;
    const QList<bank::Document> docs = bank::documents(*dm, session().CurrOrg);
    const int keep = m_documents->currentRow();
    m_documents->setRowCount(int(docs.size()));
    for (int i = 0; i < docs.size(); ++i) {
        m_documents->setItem(i, 0, new QTableWidgetItem(docs[i].date.toString(QStringLiteral("dd.MM.yyyy"))));
        m_documents->setItem(i, 1, new QTableWidgetItem(docs[i].description));
    }
    if (keep >= 0 && keep < m_documents->rowCount())
        m_documents->selectRow(keep);
}

// Focus entering the document table reloads it and returns false, so focus still arrives. On the
// employee grid, Return, Enter and F4 are consumed; other keys pass through, and other events go
// to the base filter.
bool BankPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_documents && event->type() == QEvent::FocusIn) {
        listDocuments();
        return false;
    }
    if (watched != m_grid || event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        enterAmount();
        return true;
    case Qt::Key_F4:
        editAccount();
        return true;
    default:
        return false;
    }
}
