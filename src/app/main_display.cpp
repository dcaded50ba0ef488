// What the main window shows whenever the selected employee changes: the employee display
// (rows of Personal) and the personnel display (rows of Kadry), by the active page.
#include "app/TF_Main.h"

#include "core/dialogs.h"
#include "app/display_store.h"
#include "app/page_helpers.h"
#include "core/session.h"

#include <QComboBox>
#include "app/date_box.h"
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

// Yields null both for a null page and for a page without a child of that type and name.
template <class W> W* child(QWidget* page, const QString& name) { return page ? page->findChild<W*>(name) : nullptr; }

// A line edit of that name is tried first, then a label. A name matching neither is ignored, so
// clearing a field list with absent names does nothing.
void setText(QWidget* page, const QString& name, const QString& text) {
    if (auto* edit = child<QLineEdit>(page, name))
        edit->setText(text);
    else if (auto* label = child<QLabel>(page, name))
        label->setText(text);
}

// clearContents keeps the headers and the column count. Cells beyond the grid's columns are
// dropped, and an empty list still leaves one blank row.
void fillGrid(QTableWidget* grid, const std::vector<QStringList>& rows) {
    if (!grid)
        return;
    grid->clearContents();
    // An employee with nothing to list shows one empty row.
    grid->setRowCount(rows.empty() ? 1 : int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r)
        for (int c = 0; c < rows[size_t(r)].size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[size_t(r)][c]));
}

// The fields each page's display fills: what a failed display clears, so that nothing of the
// previous employee stays beside the row the list shows. Each page is served by one of the two
// displays (of Personal or of Kadry); a page absent here has none.
struct PageDisplay {
    // True for pages filled by showPersonnel from Kadry, false for those filled by showEmployee
    // from Personal. displayShown compares it with the display that has just succeeded.
    bool ofKadry = false;
    // The text fields that clearDisplay empties after a failed read. Grids are cleared separately
    // by their object names.
    QStringList fields;
};

const QHash<QString, PageDisplay>& displays() {
    // Built once, on the first call. The payroll page lists 5 fixed names plus ST1…ST12 (17 in
    // all), and the NDFL page lists 2 totals plus STZ_ and STR_ for each month (26 in all).
    static const QHash<QString, PageDisplay> pages = [] {
        QHash<QString, PageDisplay> p;
        QStringList payroll{QStringLiteral("ST_TR"), QStringLiteral("ST_NAK"), QStringLiteral("PFR1"),
                            QStringLiteral("PFR2"), QStringLiteral("Lab_Gr_Buh")};
        QStringList ndfl{QStringLiteral("STZ_Vsego"), QStringLiteral("STR_Vsego")};
        for (int m = 1; m <= 12; ++m) {
            payroll << QStringLiteral("ST%1").arg(m);
            ndfl << QStringLiteral("STZ_%1").arg(m) << QStringLiteral("STR_%1").arg(m);
        }
        p.insert(QStringLiteral("З/п персонала"), {false, payroll});
        p.insert(QStringLiteral("Форма 1-НДФЛ"), {false, ndfl});
        p.insert(QStringLiteral("Сдельщики"), {false, {QStringLiteral("Lab_Gr_Buh2"), QStringLiteral("Lab_Brigada2")}});
        p.insert(QStringLiteral("СберБанк"), {false, {QStringLiteral("Bank_Tek_Summa")}});
        p.insert(QStringLiteral("Отдел кадров"), {true, {QStringLiteral("Lab_Brigada")}});
        p.insert(QStringLiteral("Отчет в ГНИ"), {true, {QStringLiteral("Sgd"), QStringLiteral("Nalog"), QStringLiteral("Oblag")}});
        // Its grid Harush is cleared by the grid loop in clearDisplay, so no field names are
        // needed.
        p.insert(QStringLiteral("Нарушители труд. дисц."), {true, {}}); // its grid only
        return p;
    }();
    return pages;
}

// Given to logReadFailure and to readFailureText alike, so displayShown can recognise its own
// failure text in panel 2.
const QString kEmployeeData = QStringLiteral("данные работника");

} // namespace

// Empties what the page's display fills: its listed fields, the Staj and Harush grids wherever
// they stand on the page, and the yes/no labels of the piece-work page. For the personnel page it
// also empties status panel 3, where the month flags are shown.
void TF_Main::clearDisplay(QWidget* page, const QString& pageName) {
    for (const QString& name : displays().value(pageName).fields)
        setText(page, name, QString());
    for (QTableWidget* grid : page->findChildren<QTableWidget*>())
        if (grid->objectName() == u"Staj" || grid->objectName() == u"Harush")
            fillGrid(grid, {});
    if (pageName == u"Сдельщики")
        for (const char* name : {"Lab_Da", "Lab_Net"})
            if (auto* label = child<QLabel>(page, QString::fromLatin1(name)))
                label->setVisible(false);
    if (pageName == u"Отдел кадров")
        setPanel(3, QString());
}

// Only the first failure of a series saves panel 2's text and puts the failure there. Later
// failures just clear the page, until a display of the same kind succeeds.
void TF_Main::displayFailed(QWidget* page, const QString& pageName, const fb::DbError& error) {
    clearDisplay(page, pageName);
    // Said in the status bar: a box on every row move would stop the clerk at each step. The
    // log gets the first failure of a series, not one line per row.
    if (!m_displayFailed) {
        m_hintBeforeFailure = panel(2);
        m_displayFailed = true;
        setPanel(2, logReadFailure(kEmployeeData, error));
    }
}

// Ends a failure series only when the page belongs to the display that just succeeded. The saved
// hint comes back only if panel 2 still shows the failure text, so a message set in the meantime
// stays.
void TF_Main::displayShown(const QString& pageName, bool ofKadry) {
    // The other display has nothing on this page: its silence says nothing about this one.
    const auto it = displays().constFind(pageName);
    if (!m_displayFailed || it == displays().constEnd() || it->ofKadry != ofKadry)
        return;
    m_displayFailed = false;
    if (panel(2) == readFailureText(kEmployeeData))
        setPanel(2, m_hintBeforeFailure);
}

// Fills the active page from the current Personal row, keyed by its IDN and chosen by the tab's
// caption. It does nothing when the pages are hidden, the data module is absent, or Personal is
// closed or empty. Any database error from a read goes to displayFailed instead of reaching the
// event loop.
void TF_Main::showEmployee() {
    if (!m_pages->isVisibleTo(this) || !m_dm || !m_personal->isOpen() || m_personal->rowCount() == 0)
        return;
    QWidget* active = m_pages->currentWidget();
    const QString pageName = m_pages->tabText(m_pages->currentIndex());
    const int idn = int(m_personal->field(QStringLiteral("IDN")).toInt());
    try {
        if (pageName == u"Сдельщики") {
            const bool rows = display::hasCardRows(*m_dm, idn);
            // Exactly one of the two labels is shown: Lab_Da when the employee has card rows this
            // year, Lab_Net otherwise.
            child<QLabel>(active, QStringLiteral("Lab_Da"))->setVisible(rows);
            child<QLabel>(active, QStringLiteral("Lab_Net"))->setVisible(!rows);
            setText(active, QStringLiteral("Lab_Gr_Buh2"),
                    QStringLiteral("Группа по бух.учету: ") + m_personal->field(QStringLiteral("GR_BUH")).toString());
            const QString brigade = display::brigadeName(*m_dm, m_personal->field(QStringLiteral("BRIGADA")));
            setText(active, QStringLiteral("Lab_Brigada2"),
                    brigade.isEmpty() ? QStringLiteral("Бригада: не исп.") : QStringLiteral("Бригада: ") + brigade);
        } else if (pageName == u"З/п персонала") {
            // When the menu item is unchecked, the year sums are not read at all and both boxes
            // say "расчет".
            const bool pensions = menuAction(QStringLiteral("показывать труд. и накоп. пенсии"))->isChecked();
            if (pensions) {
                const display::PensionSums sums = display::pensionYearSums(*m_dm, idn);
                setText(active, QStringLiteral("ST_TR"), QString::number(sums.insurance, 'f', 2));
                setText(active, QStringLiteral("ST_NAK"), QString::number(sums.funded, 'f', 2));
            } else {
                setText(active, QStringLiteral("ST_TR"), QStringLiteral("расчет"));
                setText(active, QStringLiteral("ST_NAK"), QStringLiteral("расчет"));
            }
            // For years up to 2002, ST1…ST12 are left as they were. A month without a row shows
            // "не заполнен".
            if (session().year() > 2002) {
                const auto totals = display::monthTotals(*m_dm, idn);
                for (int m = 1; m <= 12; ++m)
                    setText(active, QStringLiteral("ST%1").arg(m),
                            totals[size_t(m - 1)] ? display::roubles(*totals[size_t(m - 1)]) : QStringLiteral("не заполнен"));
            }
            if (session().year() > 2005) {
                setText(active, QStringLiteral("Lab_Gr_Buh"),
                        QStringLiteral("Группа по бух.учету: ") + m_personal->field(QStringLiteral("GR_BUH")).toString());
                // periodMonths returns {0, -1} for a text outside the period list, so
                // pensionContributions then gets a range whose first month is greater than its
                // last.
                const auto [first, last] =
                    display::periodMonths(child<QComboBox>(active, QStringLiteral("Combo_Per_PFR"))->currentText());
                const auto [insurance, funded] = display::pensionContributions(*m_dm, idn, first, last);
                setText(active, QStringLiteral("PFR1"), display::roubles(insurance));
                setText(active, QStringLiteral("PFR2"), display::roubles(funded));
            }
        } else if (pageName == u"Форма 1-НДФЛ") {
            const auto months = display::ndflMonths(*m_dm, idn);
            // Absent months carry zeros, so they add nothing to the totals. A total that is not
            // above zero shows "пусто", as for a year in which every month is zero.
            double vsego = 0, vRuki = 0;
            for (int m = 1; m <= 12; ++m) {
                const display::NdflMonth& month = months[size_t(m - 1)];
                setText(active, QStringLiteral("STZ_%1").arg(m), month.present ? display::roubles(month.vsego) : QStringLiteral("пусто"));
                setText(active, QStringLiteral("STR_%1").arg(m), month.present ? display::roubles(month.vRuki) : QStringLiteral("пусто"));
                vsego += month.vsego;
                vRuki += month.vRuki;
            }
            setText(active, QStringLiteral("STZ_Vsego"), vsego > 0 ? display::roubles(vsego) : QStringLiteral("пусто"));
            setText(active, QStringLiteral("STR_Vsego"), vRuki > 0 ? display::roubles(vRuki) : QStringLiteral("пусто"));
        } else if (pageName == u"СберБанк") {
            const QDate date = child<DateBox>(active, QStringLiteral("Bank_Data"))->date();
            const QString description = child<QLabel>(active, QStringLiteral("Bank_Label"))->text();
            // No date typed (or none that exists): no payment to show.
            const auto sum = date.isValid() ? display::bankPayment(*m_dm, idn, date, description) : std::nullopt;
            setText(active, QStringLiteral("Bank_Tek_Summa"), sum ? QString::number(*sum, 'f', 2) : QString());
        }
        displayShown(pageName, false);
    } catch (const fb::DbError& error) {
        displayFailed(active, pageName, error);
    }
    // Closed whether the display succeeded or threw, since the catch above does not leave the
    // method.
    m_dm->Temp.close();
}

void TF_Main::showPersonnel() {
    if (!m_pages->isVisibleTo(this) || !m_dm || !m_kadry->isOpen() || m_kadry->rowCount() == 0)
        return;
    QWidget* active = m_pages->currentWidget();
    const QString pageName = m_pages->tabText(m_pages->currentIndex());
    const int idn = int(m_kadry->field(QStringLiteral("IDN")).toInt());
    try {
        if (pageName == u"Отдел кадров") {
            // The combo's current index is passed as the period item, and it is -1 when nothing is
            // chosen.
            const int period = child<QComboBox>(active, QStringLiteral("PeriodPFR"))->currentIndex();
            fillGrid(child<QTableWidget>(active, QStringLiteral("Staj")), display::workPeriods(*m_dm, idn, period));
            setPanel(3, display::monthFlags(*m_dm, idn));
            const QString brigade = display::brigadeName(*m_dm, m_kadry->field(QStringLiteral("BRIGADA")));
            setText(active, QStringLiteral("Lab_Brigada"), brigade.isEmpty() ? QStringLiteral("не исп.") : brigade);
        } else if (pageName == u"Отчет в ГНИ") {
            for (const char* name : {"Sgd", "Nalog", "Oblag"})
                setText(active, QString::fromLatin1(name), QStringLiteral("0"));
            const display::IncomeTaxYear year = display::incomeTaxYear(*m_dm, idn);
            setText(active, QStringLiteral("Sgd"), QString::number(year.income, 'f', 2));
            setText(active, QStringLiteral("Nalog"), QString::number(year.tax, 'f', 2));
            setText(active, QStringLiteral("Oblag"), QString::number(year.taxable, 'f', 2));
        } else if (pageName == u"Нарушители труд. дисц.") {
            fillGrid(child<QTableWidget>(active, QStringLiteral("Harush")), display::offences(*m_dm, idn));
        }
        displayShown(pageName, true);
    } catch (const fb::DbError& error) {
        displayFailed(active, pageName, error);
    }
    m_dm->Temp.close();
}

// Returns the insurance part for kind 1 and the funded part for any other kind, or 0 when Personal
// has no row. Database errors are not caught here, so callers must handle fb::DbError. Each call
// reads the whole year again.
double TF_Main::PensionYearSums(int kind) {
    if (!m_dm || !m_personal->isOpen() || m_personal->rowCount() == 0)
        return 0;
    // Nothing is written here: a failed read is said as one, never as a rolled-back posting.
    const display::PensionSums sums = display::pensionYearSums(*m_dm, int(m_personal->field(QStringLiteral("IDN")).toInt()));
    m_dm->Temp.close();
    return kind == 1 ? sums.insurance : sums.funded;
}

// Both sums appear in one message box. A failure in either read shows the read failure instead,
// with no sums.
void TF_Main::showPensionSums() {
    try {
        const double insurance = PensionYearSums(1);
        const double funded = PensionYearSums(2);
        Dialogs::current().message(QStringLiteral("Суммы трудовой пенсии: страховая часть: ") + QString::number(insurance, 'f', 2) +
                                   QStringLiteral(" р.\r\n                        накопительная часть: ") +
                                   QString::number(funded, 'f', 2) + QStringLiteral(" р."));
    } catch (const fb::DbError& error) {
        showReadFailure(QStringLiteral("суммы трудовой пенсии"), error);
    }
}
