// The working year and month of the main window, closing and opening a month, and the small
// windows of the "Помощь" menu.
#include "app/TF_Main.h"

#include "app/TF_LittleHelp.h"
#include "app/TSplashForm.h"
#include "app/page_helpers.h"
#include "core/dialogs.h"
#include "core/session.h"
#include "app/signin/passwords.h"
#include "data/month_closing.h"
#include "data/working_period.h"
#include "data/year_view.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QToolBar>

void TF_Main::connectPeriodCommands() {
    for (int year = 2005; year <= 2017; ++year) {
        QAction* item = menuAction(QStringLiteral("%1 год").arg(year));
        connect(item, &QAction::triggered, this, [this, year] { chooseYear(year); });
    }
    for (QAction* button : m_monthBar->actions())
        if (button->data().isValid())
            connect(button, &QAction::triggered, this, [this, button] { chooseMonth(button->data().toInt()); });
    connect(menuAction(QStringLiteral("\"Закрыть\" месяц для редактирования ЗП, выработки и табеля")), &QAction::triggered,
            this, [this] {
                if (m_dm && m_dm->Database.isOpen())
                    MonthClosing::closeMonth(*m_dm, panel(0));
            });
    connect(menuAction(QStringLiteral("\"Открыть\" месяц для редактирования ЗП, выработки и табеля")), &QAction::triggered,
            this, [this] {
                if (m_dm && m_dm->Database.isOpen())
                    MonthClosing::openMonth(*m_dm, panel(0), [](const QString& typed) {
                        return checkPassword(Secret::MonthOpening, typed);
                    });
            });
    connect(menuAction(QStringLiteral("определить \"Работодателя\"")), &QAction::triggered, this, [this] {
        if (!m_dm || !m_dm->Database.isOpen()) {
            Dialogs::current().message(QStringLiteral("Сначала выполните соединение."));
            return;
        }
        m_personal->close();
        m_kadry->close();
        if (!chooseEmployer()) {
            quitProgram();
            return;
        }
        RefreshPersonal();
        RefreshKadry();
    });
}

void TF_Main::chooseYear(int year) {
    Session& s = session();
    if (!m_dm || !m_dm->Database.isOpen()) {
        // Before a connection only the year of the session changes.
        s.CurrYear = QString::number(year);
        m_currGod->setText(periodCaption(year));
        return;
    }
    m_personal->close();
    m_kadry->close();
    bool listed = true;
    try {
        m_personal->setSql(chooseWorkingYear(*m_dm, year));
        m_personal->open(*m_dm);
    } catch (const fb::DbError& error) {
        // An empty list would pass for a year without employees.
        showReadFailure(QStringLiteral("список работников ") + QString::number(year) + QStringLiteral(" года"), error);
        listed = false;
    }
    m_currGod->setText(periodCaption(year));
    setPanel(4, yearStatusText(year));
    // Every window that names the working month reads it from panel 0: it follows the year.
    if (s.CurrMonth >= 1 && s.CurrMonth <= 12)
        setPanel(0, monthStatusText(s.CurrMonth, year));
    // The personnel list is shown on several pages; any of them may be the next one opened. It
    // reads the same persons: when they could not be read, once is enough to say so.
    if (listed)
        RefreshKadry();
    repaint();
}

void TF_Main::chooseMonth(int month) {
    session().CurrMonth = month;
    for (QAction* button : m_monthBar->actions())
        if (button->data().isValid())
            button->setChecked(button->data().toInt() == month);
    setPanel(0, monthStatusText(month, session().year()));
    setPanel(2, QStringLiteral("F1 - помощь"));
    repaint();
}

void TF_Main::showAbout() {
    QString version;
    if (m_dm && m_dm->Database.isOpen()) {
        try {
            version = m_dm->Temp.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString().trimmed();
        } catch (const fb::DbError&) {
        }
    }
    TSplashForm about(this);
    about.bottomLabel()->setText(QStringLiteral("версия базы: ") + version);
    about.bottomLabel()->setVisible(true);
    about.exec();
}

void TF_Main::showHelp() {
    TF_LittleHelp help(this);
    help.exec();
}
