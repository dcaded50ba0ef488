// What the main window shows whenever the selected employee changes: the employee display
// (rows of Personal) and the personnel display (rows of Kadry), by the active page.
#include "app/TF_Main.h"

#include "core/dialogs.h"
#include "app/display_store.h"
#include "core/session.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>

namespace {

template <class W> W* child(QWidget* page, const QString& name) { return page ? page->findChild<W*>(name) : nullptr; }

void setText(QWidget* page, const QString& name, const QString& text) {
    if (auto* edit = child<QLineEdit>(page, name))
        edit->setText(text);
    else if (auto* label = child<QLabel>(page, name))
        label->setText(text);
}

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

} // namespace

void TF_Main::showEmployee() {
    if (!m_pages->isVisibleTo(this) || !m_dm || !m_personal->isOpen() || m_personal->rowCount() == 0)
        return;
    QWidget* active = m_pages->currentWidget();
    const QString pageName = m_pages->tabText(m_pages->currentIndex());
    const int idn = int(m_personal->field(QStringLiteral("IDN")).toInt());
    try {
        if (pageName == u"Сдельщики") {
            const bool rows = display::hasCardRows(*m_dm, idn);
            child<QLabel>(active, QStringLiteral("Lab_Da"))->setVisible(rows);
            child<QLabel>(active, QStringLiteral("Lab_Net"))->setVisible(!rows);
            setText(active, QStringLiteral("Lab_Gr_Buh2"),
                    QStringLiteral("Группа по бух.учету: ") + m_personal->field(QStringLiteral("GR_BUH")).toString());
            const QString brigade = display::brigadeName(*m_dm, m_personal->field(QStringLiteral("BRIGADA")));
            setText(active, QStringLiteral("Lab_Brigada2"),
                    brigade.isEmpty() ? QStringLiteral("Бригада: не исп.") : QStringLiteral("Бригада: ") + brigade);
        } else if (pageName == u"З/п персонала") {
            const bool pensions = menuAction(QStringLiteral("показывать труд. и накоп. пенсии"))->isChecked();
            setText(active, QStringLiteral("ST_TR"),
                    pensions ? QString::number(PensionYearSums(1), 'f', 2) : QStringLiteral("расчет"));
            setText(active, QStringLiteral("ST_NAK"),
                    pensions ? QString::number(PensionYearSums(2), 'f', 2) : QStringLiteral("расчет"));
            if (session().year() > 2002) {
                const auto totals = display::monthTotals(*m_dm, idn);
                for (int m = 1; m <= 12; ++m)
                    setText(active, QStringLiteral("ST%1").arg(m),
                            totals[size_t(m - 1)] ? display::roubles(*totals[size_t(m - 1)]) : QStringLiteral("не заполнен"));
            }
            if (session().year() > 2005) {
                setText(active, QStringLiteral("Lab_Gr_Buh"),
                        QStringLiteral("Группа по бух.учету: ") + m_personal->field(QStringLiteral("GR_BUH")).toString());
                const auto [first, last] =
                    display::periodMonths(child<QComboBox>(active, QStringLiteral("Combo_Per_PFR"))->currentText());
                const auto [insurance, funded] = display::pensionContributions(*m_dm, idn, first, last);
                setText(active, QStringLiteral("PFR1"), display::roubles(insurance));
                setText(active, QStringLiteral("PFR2"), display::roubles(funded));
            }
        } else if (pageName == u"Форма 1-НДФЛ") {
            const auto months = display::ndflMonths(*m_dm, idn);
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
            const QDate date = child<QDateEdit>(active, QStringLiteral("Bank_Data"))->date();
            const QString description = child<QLabel>(active, QStringLiteral("Bank_Label"))->text();
            const auto sum = display::bankPayment(*m_dm, idn, date, description);
            setText(active, QStringLiteral("Bank_Tek_Summa"), sum ? QString::number(*sum, 'f', 2) : QString());
        }
    } catch (const fb::DbError&) {
        // A page whose tables this year does not have shows what it had.
    }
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
    } catch (const fb::DbError&) {
        // A page whose tables this year does not have shows what it had.
    }
    m_dm->Temp.close();
}

double TF_Main::PensionYearSums(int kind) {
    if (!m_dm || !m_personal->isOpen())
        return 0;
    try {
        return display::pensionYearSums(*m_dm, int(m_personal->field(QStringLiteral("IDN")).toInt()), kind);
    } catch (const fb::DbError&) {
        Dialogs::current().message(kRollbackMessage);
        return 0;
    }
}

void TF_Main::showPensionSums() {
    const double insurance = PensionYearSums(1);
    const double funded = PensionYearSums(2);
    Dialogs::current().message(QStringLiteral("Суммы трудовой пенсии: страховая часть: ") + QString::number(insurance, 'f', 2) +
                               QStringLiteral(" р.\r\n                        накопительная часть: ") +
                               QString::number(funded, 'f', 2) + QStringLiteral(" р."));
}
