/*
 * Adds to the page "Артикулы-Тарифы" a button bar and the article grid, above whatever the page's
 * vertical layout already holds, and a bonus-group label at its end. Reloads the month's articles
 * into m_articles each time the page's tab becomes current. The grid's rows always follow
 * m_articles index for index, so a row number is also an index into that vector. Sorting and
 * reloading rebuild the grid and keep the selection by article idn rather than by row. Each edit
 * opens TF_Art modally, then reloads whatever the window did.
 */
#include "piecework/articles_page.h"

#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "data/TDM.h"
#include "piecework/TF_Art.h"
#include "piecework/article_store.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>

#include <algorithm>

using namespace piecework;

namespace {

// The letters above 191 of the Cyrillic code page the office types in: А…я, Ё and ё.
bool isCyrillic(QChar c) {
    return (c.unicode() >= 0x0410 && c.unicode() <= 0x044F) || c.unicode() == 0x0401 || c.unicode() == 0x0451;
}

// Parented to the page, so it is deleted with it; its object name is what attachArticlesPage
// checks to attach at most once.
class ArticlesPage : public QObject {
public:
    ArticlesPage(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
        setObjectName(QStringLiteral("ArticlesPage"));
        // The page must already carry a vertical layout: the bar goes in at position 0 and the
        // grid at 1, so both stand above the page's own widgets.
        auto* layout = qobject_cast<QVBoxLayout*>(page->layout());
        auto* bar = new QHBoxLayout;
        // One entry per button: object name, caption, tooltip and the action run on click; the
        // loop below creates them in this order.
        const struct {
            const char* name;
            const char* text;
            const char* hint;
            std::function<void()> run;
        } buttons[] = {
            {"SB_Refresh_Art", "Обновить", "Обновить", [this] { reload(); }},
            {"Btn_New", "Новый", "Создать новый артикул-расценку", [this] { edit(EditMode::New); }},
            {"Btn_Edit", "Исправить", "Исправить ОШИБОЧНО введенные данные", [this] { edit(EditMode::Correct); }},
            {"Btn_Copy", "Плановое изменение", "На основе ариткула создать НОВЫЙ (старый ЗАКРЫВАЕТСЯ)",
             [this] { edit(EditMode::Planned); }},
            {"Btn_Move", "Скопировать", "Создать новый копированием атрибутов выбранного артикула",
             [this] { edit(EditMode::Copy); }},
            {"BitBtn18", "Завершить действие 31.10.2010", "\"Спрятать\" артикул, присвоив \"окончание\" = 31.10.2010",
             [this] { endCurrent(); }},
        };
        for (const auto& b : buttons) {
            auto* button = new QPushButton(QString::fromUtf8(b.text), page);
            button->setObjectName(QString::fromLatin1(b.name));
            button->setToolTip(QString::fromUtf8(b.hint));
            connect(button, &QPushButton::clicked, this, b.run);
            bar->addWidget(button);
        }
        bar->addStretch();
        m_grid = new QTableWidget(page);
        m_grid->setObjectName(QStringLiteral("Grid_Artikul"));
        m_grid->setColumnCount(7);
        m_grid->setHorizontalHeaderLabels({QStringLiteral("идн."), QStringLiteral("наименование вида работ"),
                                           QStringLiteral("тип операции"), QStringLiteral("норма выраб."),
                                           QStringLiteral("расценок"), QStringLiteral("начало"),
                                           QStringLiteral("окончание")});
        m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setColumnWidth(1, 320);
        // The filter sees key presses before the grid does, so Enter, Insert and letters never
        // reach the grid's own handling.
        m_grid->installEventFilter(this);
        connect(m_grid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { sortBy(c); });
        // Only the user's moves reach this: fill blocks the grid's signals while it rebuilds and
        // updates the labels itself.
        connect(m_grid, &QTableWidget::currentCellChanged, this, [this] { showCurrent(); });
        auto* type = new QLabel(page);
        type->setObjectName(QStringLiteral("Lab_Art_Type"));
        layout->insertLayout(0, bar);
        layout->insertWidget(1, m_grid, 1);
        layout->addWidget(new QLabel(QStringLiteral("Тип артикула:"), page));
        layout->addWidget(type);
        // Reloading on each return to the tab picks up a month changed elsewhere in the meantime.
        if (QTabWidget* tabs = tabsOf(page))
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
                if (tabs->currentWidget() == m_page)
                    reload();
            });
    }

    void reload() {
        TDM* dm = m_host.dm();
        const Session& s = session();
        // Without an open base or a chosen month and year the grid keeps what it shows.
        if (!dm || !dm->Database.isOpen() || s.CurrMonth < 1 || s.year() < 1)
            return;
        // Taken before m_articles is replaced, while the current row still indexes the old list.
        const int keep = currentIdn();
        try {
            m_articles = monthArticles(*dm, s.year(), s.CurrMonth);
        } catch (const fb::DbError& e) {
            // On a read error the old list and grid stay as they were.
            showReadFailure(QStringLiteral("список артикулов"), e);
            return;
        }
        applyOrder();
        fill(keep);
    }

protected:
    // Enter corrects the selected article, Insert starts a new one. Space or Backspace clears the
    // search text. A Cyrillic letter is upper-cased and appended to it, for example "К" then "О"
    // gives "КО", and the first row in the grid's order whose upper-cased name starts with it
    // becomes current. When no name matches, the selection stays but the letter is still kept.
    // Other keys go on to the grid.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_grid && event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                edit(EditMode::Correct);
                return true;
            }
            if (key == Qt::Key_Insert) {
                edit(EditMode::New);
                return true;
            }
            if (key == Qt::Key_Space || key == Qt::Key_Backspace) {
                m_search.clear();
                return true;
            }
            // A Cyrillic letter extends the search: the first article whose name starts so.
            const QString text = static_cast<QKeyEvent*>(event)->text();
            if (text.size() == 1 && isCyrillic(text[0])) {
                m_search += text.toUpper();
                for (size_t i = 0; i < m_articles.size(); ++i)
                    if (m_articles[i].naim.toUpper().startsWith(m_search)) {
                        m_grid->setCurrentCell(int(i), 1);
                        break;
                    }
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    PageHost& m_host;
    QWidget* m_page;
    QTableWidget* m_grid;
    std::vector<Article> m_articles;
    QString m_search; // the incremental search, upper case
    int m_sortColumn = -1;
    bool m_descending = false;

    // 0 when no row is current; every caller treats 0 as no article.
    int currentIdn() const {
        const int row = m_grid->currentRow();
        return row >= 0 && size_t(row) < m_articles.size() ? m_articles[size_t(row)].idn : 0;
    }

    // With no sort column the list is ordered by name ascending. Otherwise the column's field
    // decides, and descending only swaps the comparator's arguments. The sort is stable, so rows
    // with equal keys keep the order of the previous sort. Column 6 falls to the default case and
    // sorts by end date.
    void applyOrder() {
        if (m_sortColumn <= 0) {
            std::stable_sort(m_articles.begin(), m_articles.end(),
                             [](const Article& a, const Article& b) { return a.naim < b.naim; });
            return;
        }
        auto less = [this](const Article& a, const Article& b) {
            switch (m_sortColumn) {
            case 1:
                return a.naim < b.naim;
            case 2:
                return a.operationName < b.operationName;
            case 3:
                return a.norma < b.norma;
            case 4:
                return a.rasc < b.rasc;
            case 5:
                return a.start < b.start;
            default:
                return a.end < b.end;
            }
        };
        std::stable_sort(m_articles.begin(), m_articles.end(),
                         [&](const Article& a, const Article& b) { return m_descending ? less(b, a) : less(a, b); });
    }

    // Successive clicks on a title alternate, starting descending; the number's title removes
    // the ordering (back to names).
    void sortBy(int column) {
        const int keep = currentIdn();
        // Column 0 sets the sort column to -1, which applyOrder treats as ordering by name, never
        // by idn.
        if (column == 0) {
            m_sortColumn = -1;
            m_descending = false;
        } else {
            m_descending = column == m_sortColumn ? !m_descending : true;
            m_sortColumn = column;
        }
        applyOrder();
        fill(keep);
    }

    void fill(int keepIdn) {
        // Blocking the grid's signals stops currentCellChanged from firing for every row set
        // below.
        const QSignalBlocker block(m_grid);
        m_grid->setRowCount(int(m_articles.size()));
        // The first row becomes current when the kept idn is no longer listed, and no row does
        // when the list is empty.
        int keepRow = m_articles.empty() ? -1 : 0;
        for (size_t i = 0; i < m_articles.size(); ++i) {
            const Article& a = m_articles[i];
            // The norm is shown with two decimals and the rate with four, in the grid's column
            // order.
            const QStringList texts{QString::number(a.idn), a.naim, a.operationName, a.norma.toString(2),
                                    a.rasc.toString(4), a.start.toString(QStringLiteral("dd.MM.yyyy")),
                                    a.end.toString(QStringLiteral("dd.MM.yyyy"))};
            for (int c = 0; c < texts.size(); ++c)
                m_grid->setItem(int(i), c, new QTableWidgetItem(texts[c]));
            if (a.idn == keepIdn)
                keepRow = int(i);
        }
        if (keepRow >= 0)
            m_grid->setCurrentCell(keepRow, 1);
        // Called directly because the blocked signals did not report the new current cell.
        showCurrent();
    }

    void showCurrent() {
        TDM* dm = m_host.dm();
        const int row = m_grid->currentRow();
        // Each label is looked up by name under the page and set only when found. Both are cleared
        // when nothing is selected.
        QLabel* parent = m_page->findChild<QLabel*>(QStringLiteral("Lab_Art_Parent"));
        QLabel* type = m_page->findChild<QLabel*>(QStringLiteral("Lab_Art_Type"));
        if (!dm || row < 0 || size_t(row) >= m_articles.size()) {
            if (parent)
                parent->clear();
            if (type)
                type->clear();
            return;
        }
        const Article& a = m_articles[size_t(row)];
        if (parent)
            parent->setText(nameOf(*dm, NameList::Group, a.parent));
        if (type)
            type->setText(bonusGroupName(*dm, a.tp));
    }

    void edit(EditMode mode) {
        TDM* dm = m_host.dm();
        if (!dm || !dm->Database.isOpen())
            return;
        // Every mode needs a working month, so none of them can open before one is chosen.
        if (session().CurrMonth < 1) {
            Dialogs::current().message(kChooseMonthFirst);
            return;
        }
        const int idn = currentIdn();
        // A new article needs no selection; the other three modes work from the selected row's
        // idn.
        if (mode != EditMode::New && idn <= 0)
            return;
        TF_Art window(*dm, mode, idn, m_host.hostWindow());
        window.exec();
        // The reload follows whether the window saved or not, so the grid shows the base as it now
        // stands.
        reload();
        m_grid->setFocus();
    }

    void endCurrent() {
        TDM* dm = m_host.dm();
        const int row = m_grid->currentRow();
        if (!dm || row < 0 || size_t(row) >= m_articles.size())
            return;
        const Article& a = m_articles[size_t(row)];
        if (!Dialogs::current().confirm(QStringLiteral("Завершить действие артикула?\n") + a.naim,
                                        QStringLiteral("Внимание! Внимание! Внимание!")))
            return;
        // The employee list is refreshed only when the end was written; the grid reloads in either
        // case.
        if (endArticle(*dm, a.idn, QDate(2010, 10, 31)))
            m_host.RefreshPersonal();
        reload();
        m_grid->setFocus();
    }
};

} // namespace

// Does nothing when the page is absent or already has its controller, so calling it again attaches
// nothing twice.
void attachArticlesPage(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Артикулы-Тарифы"));
    if (!page || page->findChild<QObject*>(QStringLiteral("ArticlesPage"), Qt::FindDirectChildrenOnly))
        return;
    new ArticlesPage(host, page);
}
