/*
 * WarehousePage is a QObject child of the "Склад" page. It builds the page's controls and keeps
 * m_articles in step with the grid's rows, one article per row. It also shows the balance of the
 * current row on the date box's day. Switching to the tab calls open(), which sets today and
 * reloads the list. Each action writes through the warehouse store and then reloads, keeping the
 * touched article current. The print buttons build a StockReportRequest, write the form and open
 * the saved file. attachWarehousePage creates the object once per page and finds an existing one
 * by its object name.
 */
#include "warehouse/stock_page.h"

#include "app/date_box.h"
#include "app/open_saved_form.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "core/session.h"
#include "data/TDM.h"
#include "reports/template_paths.h"
#include "warehouse/stock_reports.h"
#include "warehouse/stock_store.h"

#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <cmath>

using namespace warehouse;

namespace {

// The sample name shown in the add and rename prompts.
const QString kExample = QStringLiteral("КПБ Веленика 125/45");
// Shown by askQuantity whenever parseQuantity refuses the answer.
const QString kBadQuantity = QStringLiteral("Введите целое число штук больше нуля.");

// Parented to the page, so it lives and dies with that widget. Its handlers reach the database
// only through database().
class WarehousePage : public QObject {
public:
    WarehousePage(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
        setObjectName(QStringLiteral("WarehousePage"));
        // The page is expected to carry a QVBoxLayout already; the two bars and the grid are added
        // to it below.
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        auto* bar = new QHBoxLayout;
        auto* refresh = new QToolButton(page);
        refresh->setObjectName(QStringLiteral("RefreshSklad"));
        refresh->setText(QStringLiteral("↻"));
        refresh->setToolTip(QStringLiteral("Обновить"));
        // The refresh button passes 0, so the selection returns to the first article.
        connect(refresh, &QToolButton::clicked, this, [this] { reload(0); });
        bar->addWidget(refresh);
        bar->addWidget(new QLabel(QStringLiteral("По состоянию на "), page));
        m_day = new DateBox(page);
        m_day->setObjectName(QStringLiteral("Sklad_Data"));
        bar->addWidget(m_day);
        bar->addWidget(new QLabel(QStringLiteral("остаток:"), page));
        m_balance = new QLineEdit(page);
        m_balance->setObjectName(QStringLiteral("Sklad_Ost"));
        m_balance->setReadOnly(true);
        m_balance->setAlignment(Qt::AlignRight);
        m_balance->setFocusPolicy(Qt::NoFocus);
        bar->addWidget(m_balance);
        bar->addWidget(new QLabel(QStringLiteral("шт."), page));
        bar->addStretch();
        // The buttons on a line of their own, so that the page fits the smallest screen.
        auto* buttonBar = new QHBoxLayout;
        // The handlers are member-function pointers, so each button is connected in the loop below
        // by name, caption and handler.
        const struct {
            const char* name;
            const char* text;
            void (WarehousePage::*run)();
        } buttons[] = {
            {"Sklad_Prihod", "Приход", &WarehousePage::receive},
            {"Sklad_Rashod", "Расход", &WarehousePage::issue},
            {"Btn_Add", "Добавить Артикул", &WarehousePage::add},
            {"Btn_Corr", "Редактировать Артикул", &WarehousePage::rename},
            {"Btn_Print_Karta", "Печать карточки", &WarehousePage::printCard},
            {"Btn_Sklad_Ost", "Печать остатков", &WarehousePage::printBalances},
        };
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(b.text), page);
            button->setObjectName(QString::fromLatin1(b.name));
            connect(button, &QPushButton::clicked, this, b.run);
            buttonBar->addWidget(button);
        }
        buttonBar->addStretch();
        m_grid = new QTableWidget(page);
        m_grid->setObjectName(QStringLiteral("DBGrid_Sklad"));
        m_grid->setColumnCount(2);
        m_grid->setHorizontalHeaderLabels({QStringLiteral("№ п/п"), QStringLiteral("наименование артикула")});
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setColumnWidth(1, 420);
        layout->addLayout(bar);
        layout->addLayout(buttonBar);
        layout->addWidget(m_grid, 1);
        // A row change recomputes the balance only while this tab is showing, so a hidden page
        // runs no balance query.
        connect(m_grid, &QTableWidget::currentCellChanged, this, [this] {
            if (shown())
                showBalance();
        });
        // Every edit of the date text recomputes the balance. showBalance clears the box while the
        // text is no valid date.
        connect(m_day, &QLineEdit::textChanged, this, [this] { showBalance(); });
        // When the page sits in no QTabWidget, open() is never called on a tab switch and the list
        // loads only through refresh or an action.
        if (QTabWidget* tabs = tabsOf(page))
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
                if (tabs->currentWidget() == m_page)
                    open();
            });
    }

private:
    PageHost& m_host;
    QWidget* m_page;
    DateBox* m_day;
    QLineEdit* m_balance;
    QTableWidget* m_grid;
    std::vector<StockArticle> m_articles;

    // Returns null when there is no TDM or its database is closed. Every handler stops on null.
    TDM* database() const {
        TDM* dm = m_host.dm();
        return dm && dm->Database.isOpen() ? dm : nullptr;
    }

    bool shown() const {
        const QTabWidget* tabs = tabsOf(m_page);
        return tabs && tabs->currentWidget() == m_page;
    }

    // The grid row indexes m_articles directly. Row -1 (no selection) and rows past the list give
    // null.
    const StockArticle* current() const {
        const int row = m_grid->currentRow();
        return row >= 0 && size_t(row) < m_articles.size() ? &m_articles[size_t(row)] : nullptr;
    }

    // The page shown: today's balances of the employer's list, its first article current.
    void open() {
        // Without the blocker, setDate would fire textChanged and query a balance for the old
        // list. This way reload computes it once.
        const QSignalBlocker block(m_day);
        m_day->setDate(QDate::currentDate());
        reload(0);
    }

    // The list again; the article `keep` stays current (the first one when it is 0 or gone).
    void reload(int keep) {
        TDM* dm = database();
        if (!dm)
            return;
        try {
            // On failure the assignment never happens, so the previous list and grid stay as they
            // were.
            m_articles = employerArticles(*dm, session().CurrOrg);
        } catch (const fb::DbError& e) {
            showReadFailure(QStringLiteral("список артикулов склада"), e);
            return;
        }
        {
            // The blocker keeps currentCellChanged from firing while rows are filled; showBalance
            // then runs once after the block. With keep 17 on row 3, row 3 becomes current. With
            // keep 0 or an unknown id, row 0 does. An empty list gives row -1.
            const QSignalBlocker block(m_grid);
            m_grid->setRowCount(int(m_articles.size()));
            int row = m_articles.empty() ? -1 : 0;
            for (size_t i = 0; i < m_articles.size(); ++i) {
                m_grid->setItem(int(i), 0, new QTableWidgetItem(QString::number(m_articles[i].idn)));
                m_grid->setItem(int(i), 1, new QTableWidgetItem(m_articles[i].naim));
                if (m_articles[i].idn == keep)
                    row = int(i);
            }
            m_grid->setCurrentCell(row, 1);
        }
        showBalance();
    }

    void showBalance() {
        TDM* dm = database();
        const StockArticle* a = current();
        const QDate day = m_day->date();
        if (!dm || !a || !day.isValid()) {
            m_balance->clear();
            return;
        }
        try {
            // Always shown with two decimals: a balance of 12 reads "12.00".
            m_balance->setText(QString::number(balanceOn(*dm, a->idn, day), 'f', 2));
        } catch (const fb::DbError& e) {
            m_balance->clear();
            // This runs on every row or date change, so a read failure clears the box and goes to
            // status panel 2 instead of a dialog.
            m_host.setPanel(2, logReadFailure(QStringLiteral("остаток артикула"), e));
        }
    }

    // The chosen day, or nothing (said) when the box holds no date.
    std::optional<QDate> chosenDay() {
        // When checkTyped refuses, this returns nothing without a message of its own.
        if (!m_day->checkTyped())
            return std::nullopt;
        const QDate day = m_day->date();
        if (!day.isValid()) {
            Dialogs::current().message(QStringLiteral("Укажите дату."));
            return std::nullopt;
        }
        return day;
    }

    void add() {
        TDM* dm = database();
        if (!dm)
            return;
        const std::optional<QString> answer = Dialogs::current().input(
            QStringLiteral("Добавление Артикула Склада"),
            QStringLiteral("Введите наименование, например:\r\n") + kExample, QString());
        // Cancelling or leaving only blanks adds nothing.
        if (!answer || answer->trimmed().isEmpty())
            return;
        const std::optional<int> idn = addArticle(*dm, answer->trimmed(), session().CurrOrg);
        // The new article becomes current when addArticle returns its idn; otherwise the previous
        // current article stays, or the first one.
        reload(idn.value_or(current() ? current()->idn : 0));
    }

    void rename() {
        TDM* dm = database();
        const StockArticle* a = current();
        if (!dm || !a)
            return;
        // The id is kept as a value, because the pointer into m_articles lasts only until reload
        // replaces the list.
        const int idn = a->idn;
        const std::optional<QString> answer = Dialogs::current().input(
            QStringLiteral("Редактирование Артикула Склада"),
            QStringLiteral("Отредактируйте наименование, например:\r\n") + kExample, a->naim.trimmed());
        if (!answer || answer->trimmed().isEmpty())
            return;
        renameArticle(*dm, idn, answer->trimmed());
        reload(idn);
    }

    // The quantity typed for a movement: nothing when cancelled or refused (said).
    std::optional<int> askQuantity(const QString& caption, const QString& prompt) {
        // The answer starts as "0", which parseQuantity refuses, so accepting it unchanged brings
        // up kBadQuantity.
        const std::optional<QString> answer = Dialogs::current().input(caption, prompt, QStringLiteral("0"));
        if (!answer)
            return std::nullopt;
        const std::optional<int> pieces = parseQuantity(*answer);
        if (!pieces)
            Dialogs::current().message(kBadQuantity);
        return pieces;
    }

    void receive() {
        TDM* dm = database();
        const StockArticle* a = current();
        // The date is checked only when an article is current, so an empty list produces no date
        // message.
        const std::optional<QDate> day = a ? chosenDay() : std::nullopt;
        if (!dm || !a || !day)
            return;
        const int idn = a->idn;
        const std::optional<int> pieces = askQuantity(QStringLiteral("ПРИХОД: ") + a->naim.trimmed(),
                                                      QStringLiteral("Введите кол-во (штук):"));
        if (!pieces)
            return;
        recordReceipt(*dm, idn, *day, *pieces);
        reload(idn);
    }

    void issue() {
        TDM* dm = database();
        const StockArticle* a = current();
        const std::optional<QDate> day = a ? chosenDay() : std::nullopt;
        if (!dm || !a || !day)
            return;
        const int idn = a->idn;
        double limit = 0;
        try {
            // Example: a balance of 10 on the day and a later issue of 8 give a limit of 2.
            limit = issueLimit(*dm, idn, *day);
        } catch (const fb::DbError& e) {
            showReadFailure(QStringLiteral("остаток артикула"), e);
            return;
        }
        // The answer is the quantity issued, not the balance left.
        const std::optional<int> pieces = askQuantity(
            QStringLiteral("РАСХОД: ") + a->naim.trimmed(),
            QStringLiteral("Остаток на ") + day->toString(QStringLiteral("dd.MM.yyyy.")) + u':' +
                QString::number(std::floor(limit), 'f', 0) + QStringLiteral("\r\nВведите количество:"));
        if (!pieces)
            return;
        // recordIssue reports an issue over the balance through its status. The list is reloaded
        // either way.
        if (recordIssue(*dm, idn, *day, *pieces).status == MoveStatus::OverBalance)
            Dialogs::current().message(QStringLiteral("Превышен остаток на складе! Проверьте ввод."));
        reload(idn);
    }

    StockReportRequest request(const QString& templateName, const QDate& day) const {
        const Session& s = session();
        StockReportRequest r;
        r.employer = s.CurrOrg;
        r.day = day;
        // For working year Y, a day inside Y gives 1 January of Y, while a day in an earlier year
        // gives 1 January of that earlier year.
        r.periodStart = cardPeriodStart(s.year(), day);
        r.templatePath = findTemplate(s.FormsDir, templateName);
        r.outDir = formsFolder(FormsRoot::Shared);
        return r;
    }

    // A successful result opens its first saved path; a failure shows its error text.
    static void show(const ReportResult& result) {
        if (!result.ok()) {
            Dialogs::current().message(result.error);
            return;
        }
        openSavedForm(result.paths.first());
    }

    void printCard() {
        TDM* dm = database();
        const StockArticle* a = current();
        const std::optional<QDate> day = a ? chosenDay() : std::nullopt;
        if (!dm || !a || !day)
            return;
        StockReportRequest r = request(kStockCardTemplate, *day);
        r.article = a->idn;
        show(writeStockCard(*dm, r));
    }

    void printBalances() {
        TDM* dm = database();
        // The balance sheet needs no current article, only an open database and a valid day. The
        // question about zero lines comes after the day.
        const std::optional<QDate> day = dm ? chosenDay() : std::nullopt;
        if (!day)
            return;
        StockReportRequest r = request(kBalanceSheetTemplate, *day);
        r.zeroLines = Dialogs::current().confirm(QStringLiteral("Печатать позиции с нулевыми остатками?"));
        show(writeBalanceSheet(*dm, r));
    }
};

} // namespace

void attachWarehousePage(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Склад"));
    // Finding a direct child named "WarehousePage" keeps a repeated attach from building a second
    // set of controls on the same page.
    if (!page || page->findChild<QObject*>(QStringLiteral("WarehousePage"), Qt::FindDirectChildrenOnly))
        return;
    new WarehousePage(host, page);
}
