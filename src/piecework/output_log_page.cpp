/*
 * Adds beside the employee list a year box, a month box and an article box, a "Найти" button and a
 * grid of audit rows. Showing the page's tab sets the year and month from the session and refills
 * the article box. The grid is only filled by "Найти", from readOutputLog, for the employee
 * current in the host's Personal data. The article box is refilled before each search, so its
 * names also label the grid's article column.
 */
#include "piecework/output_log_page.h"

#include "app/browse_query.h"
#include "app/page_helpers.h"
#include "app/page_host.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/working_period.h"
#include "piecework/output_store.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>

using namespace piecework;

namespace {

// The grid has four leading columns (author, entry time, month, article), followed by one column
// per day.
class OutputLogPage : public QObject {
    static constexpr int kMonthColumn = 2;
    static constexpr int kArticleColumn = 3;
    static constexpr int kFirstDayColumn = 4;

public:
    OutputLogPage(PageHost& host, QWidget* page) : QObject(page), m_host(host), m_page(page) {
        setObjectName(QStringLiteral("OutputLogPage"));
        auto* side = new QWidget(page);
        auto* column = new QVBoxLayout(side);
        auto* line = new QHBoxLayout;
        m_year = new QSpinBox(side);
        m_year->setObjectName(QStringLiteral("Log_god"));
        m_year->setRange(2000, 2100);
        m_month = new QComboBox(side);
        m_month->setObjectName(QStringLiteral("Log_mes"));
        for (int m = 1; m <= 12; ++m)
            m_month->addItem(monthName(m));
        // Index 12 is "все", which search turns into month 0, meaning every month.
        m_month->addItem(QStringLiteral("все"));
        m_article = new QComboBox(side);
        m_article->setObjectName(QStringLiteral("Log_art"));
        m_article->setMinimumWidth(220);
        auto* find = new QPushButton(QStringLiteral("Найти"), side);
        find->setObjectName(QStringLiteral("Button7"));
        line->addWidget(m_year);
        line->addWidget(m_month);
        line->addWidget(m_article, 1);
        line->addWidget(find);
        column->addLayout(line);
        m_grid = new QTableWidget(side);
        m_grid->setObjectName(QStringLiteral("Log_grid"));
        // Each row says its month and article: with "все" the rows of several months and
        // articles stand together.
        QStringList titles{QStringLiteral("автор"), QStringLiteral("дата ввода"), QStringLiteral("месяц"),
                           QStringLiteral("артикул")};
        for (int d = 1; d <= kDays; ++d)
            titles << QString::number(d);
        m_grid->setColumnCount(int(titles.size()));
        m_grid->setHorizontalHeaderLabels(titles);
        m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        m_grid->setColumnWidth(kArticleColumn, 200);
        for (int d = 0; d < kDays; ++d)
            m_grid->setColumnWidth(kFirstDayColumn + d, 40);
        column->addWidget(m_grid, 1);
        page->layout()->addWidget(side);
        connect(find, &QPushButton::clicked, this, [this] { search(); });
        if (QTabWidget* tabs = tabsOf(page))
            connect(tabs, &QTabWidget::currentChanged, this, [this, tabs] {
                if (tabs->currentWidget() == m_page)
                    prepare();
            });
    }

    void prepare() {
        const Session& s = session();
        // Falls back to the calendar year when the session has none; the month is left alone when
        // the session month is out of 1–12.
        m_year->setValue(s.year() > 0 ? s.year() : QDate::currentDate().year());
        if (s.CurrMonth >= 1 && s.CurrMonth <= 12)
            m_month->setCurrentIndex(s.CurrMonth - 1);
        fillArticles();
    }

    void search() {
        TDM* dm = m_host.dm();
        if (!dm || !dm->Database.isOpen())
            return;
        // The employee is whoever is current in the host's Personal data at the moment of the
        // click.
        const int idn = int(m_host.Personal().field(QStringLiteral("IDN")).toInt());
        // Refilled first so that a changed year lists its own articles; the chosen article stays
        // when it is still listed, else "все" is chosen.
        fillArticles();
        const int month = m_month->currentIndex() < 12 ? m_month->currentIndex() + 1 : 0;
        std::vector<OutputLogRow> rows;
        try {
            rows = readOutputLog(*dm, idn, m_year->value(), month, m_article->currentData().toInt(), session().CurrOrg);
        } catch (const fb::DbError& e) {
            dm->Temp.close();
            showReadFailure(QStringLiteral("лог введения выработки"), e);
            return;
        }
        m_grid->setRowCount(int(rows.size()));
        for (size_t i = 0; i < rows.size(); ++i) {
            const OutputLogRow& r = rows[i];
            m_grid->setItem(int(i), 0, new QTableWidgetItem(r.computer));
            m_grid->setItem(int(i), 1, new QTableWidgetItem(r.at.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))));
            m_grid->setItem(int(i), kMonthColumn,
                            new QTableWidgetItem(r.month >= 1 && r.month <= 12 ? monthName(r.month) : QString()));
            // Index 0 is "все" with data 0, so only a real listed article gives its text. An
            // article missing from the box shows its bare number.
            const int item = m_article->findData(r.article);
            m_grid->setItem(int(i), kArticleColumn,
                            new QTableWidgetItem(item > 0 ? m_article->itemText(item) : QString::number(r.article)));
            for (int d = 0; d < kDays; ++d)
                m_grid->setItem(int(i), kFirstDayColumn + d, new QTableWidgetItem(piecesText(r.days[size_t(d)])));
        }
    }

private:
    PageHost& m_host;
    QWidget* m_page;
    QSpinBox* m_year;
    QComboBox* m_month;
    QComboBox* m_article;
    QTableWidget* m_grid;

    // The articles the current employee has audit rows of in the year, after "все".
    void fillArticles() {
        TDM* dm = m_host.dm();
        const int keep = m_article->currentData().toInt();
        const QSignalBlocker block(m_article);
        m_article->clear();
        m_article->addItem(QStringLiteral("все"), 0);
        if (!dm || !dm->Database.isOpen())
            return;
        const int idn = int(m_host.Personal().field(QStringLiteral("IDN")).toInt());
        try {
            for (const auto& [id, name] : loggedArticles(*dm, idn, m_year->value(), session().CurrOrg))
                m_article->addItem(QStringLiteral("%1| %2").arg(id).arg(name), id);
        } catch (const fb::DbError&) {
            dm->Temp.close();
        }
        const int index = m_article->findData(keep);
        m_article->setCurrentIndex(index >= 0 ? index : 0);
    }
};

} // namespace

// Does nothing when the page is absent or already has its controller.
void attachOutputLogPage(PageHost& host) {
    QWidget* page = host.page(QStringLiteral("Лог введения выработки"));
    if (!page || page->findChild<QObject*>(QStringLiteral("OutputLogPage"), Qt::FindDirectChildrenOnly))
        return;
    new OutputLogPage(host, page);
}
