// "Сервер" → "соединиться" and "Сменить Базу", the two refresh operations and leaving the program.
#include "app/TF_Main.h"

#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "app/display_store.h"
#include "app/page_helpers.h"
#include "core/logs.h"
#include "core/paths.h"
#include "core/registry.h"
#include "core/session.h"
#include "core/settings_defaults.h"
#include "app/signin/roles.h"
#include "core/machine.h"
#include "data/sql_names.h"
#include "data/upgrade.h"
#include "data/working_period.h"
#include "data/year_view.h"

#include <ibase.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QAbstractButton>
#include <QLabel>
#include <QMenuBar>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolBar>

namespace {

void logAdmin(const QString& message) { WriteBaseLog(0, QStringLiteral("Admin"), message); }

// The three log files exist from the first connection on, wherever the settings point them.
void createLogFiles() {
    const defaults::Paths p = defaults::paths();
    for (const QString& path : {p.log, p.errorLog, paths::dataPath(QStringLiteral("virab.log"))})
        createLogFile(path);
}

const QString kNoConnection = QStringLiteral("Соединения не произошло!");

// The embedded engine opens a database file for one program only: a second program (another
// copy of this one, a tool) is refused with an I/O error of the "lock" operation.
bool openedByAnotherProgram(const std::exception& error) {
    const auto* db = dynamic_cast<const fb::DbError*>(&error);
    return db && db->gdsCode() == isc_io_error && db->message().contains(QStringLiteral("\"lock\""));
}

// What the clerk is told when the connection fails; the database's own words go to the error log.
QString connectionFailure(const std::exception& error) {
    const QString details = dynamic_cast<const fb::DbError*>(&error)
                                ? static_cast<const fb::DbError&>(error).message().simplified()
                                : QString::fromUtf8(error.what()).simplified();
    try {
        WriteErrorLog(QStringLiteral("соединение: ") + details);
    } catch (const std::exception&) {
        // The message below is what matters; the log is for whoever looks later.
    }
    if (openedByAnotherProgram(error))
        return kNoConnection +
               QStringLiteral("\r\nБаза данных уже открыта другой программой на этом компьютере: без сервера базу "
                              "может открыть только одна программа.\r\nЗакройте другую программу или, если с базой "
                              "работают несколько рабочих мест, подключайтесь через сервер (путь к базе вида "
                              "\"сервер:путь\").");
    return kNoConnection;
}

} // namespace

bool TF_Main::connectToServer() {
    Session& s = session();
    try {
        createLogFiles();

        logAdmin(QStringLiteral("создание DM - "));
        m_personal->close();
        m_kadry->close();
        m_dm = std::make_unique<TDM>();
        TDM::setCurrent(m_dm.get());
        // Connected again after the server was lost: the lists show what the server holds now.
        // Queued, so that a unit's failure is reported before the lists are read.
        m_dm->onReconnected = [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    RefreshPersonal();
                    RefreshKadry();
                },
                Qt::QueuedConnection);
        };
        logAdmin(QStringLiteral("успешно."));

        logAdmin(QStringLiteral("попытка прочтения реестра"));
        Registry registry;
        s.CurrYear = registry.readString(reg::Common, QStringLiteral("CurrentYear")).left(4);
        logAdmin(QStringLiteral("успешно."));

        const bool keyFound = registry.keyExists(reg::Common);
        const bool baseLocal = registry.readBool(reg::Common, QStringLiteral("BaseLocal"), true);
        QString mainPath, kladrPath;
        if (keyFound) {
            logAdmin(QStringLiteral("раздел найден"));
            mainPath = registry.readString(reg::Common, baseLocal ? QStringLiteral("PathBase") : QStringLiteral("NetPath"));
            kladrPath =
                registry.readString(reg::Common, baseLocal ? QStringLiteral("KladrPath") : QStringLiteral("NetKladrPath"));
            logAdmin((baseLocal ? QStringLiteral("пишем в базу свойство (localbase) - ")
                                : QStringLiteral("пишем в базу свойство (netbase) - ")) +
                     mainPath);
        } else {
            logAdmin(QStringLiteral("раздел не найден! вероятно, сейчас будет ошибка!"));
        }
        m_kladrPath = kladrPath;

        logAdmin(QStringLiteral("щас законнектюсь.. "));
        m_dm->openMain(mainPath, dbCredentials());
        logAdmin(QStringLiteral("успешно."));

        logAdmin(QStringLiteral("обновляюсь.. "));
        runSchemaUpgrade(*m_dm);
        logAdmin(QStringLiteral("успешно."));

        // One forms folder, whether the database is local or on a server.
        s.FormsDir = formsFolder();
        logAdmin((baseLocal ? QStringLiteral("локальный путь к формам.. ") : QStringLiteral("сетевой путь к формам.. ")) +
                 s.FormsDir);

        setPanel(1, mainPath);
        setPanel(0, QStringLiteral("Контакт"));

        if (!chooseEmployer() || !signIn()) {
            quitProgram();
            return false;
        }
        if (s.UserRole < 1) {
            Dialogs::current().message(
                QStringLiteral("Не определен тип Пользователя. Дальнейшая работа невозможна.\r\nПроизводится выход."));
            quitProgram();
            return false;
        }
        applyRoleLayout(s.UserRole);
        // Signed in again within the run: the working month chosen before stays the working month.
        showWorkingMonth();

        logAdmin(QStringLiteral("Соединение с сервером"));
        m_personal->setSql(personalSqlForYear(s.year(), s.CurrOrg));
        m_personal->open(*m_dm);

        m_pages->setVisible(true);
        setPanel(4, yearStatusText(s.year()));
        m_currGod->setText(periodCaption(s.year()));
        menuAction(QStringLiteral("определить \"Работодателя\""))->setEnabled(true);
        menuAction(QStringLiteral("Сменить Базу"))->setEnabled(true);

        readInstallKind();
        showEmployee();
        RefreshKadry();
        runConnectedHooks();
        return true;
    } catch (const std::exception& error) {
        setPanel(0, QStringLiteral("Нет!"));
        repaint();
        Dialogs::current().message(connectionFailure(error));
        return false;
    }
}

void TF_Main::changeDatabase() {
    if (!m_dm)
        return;
    Registry registry;
    const QString current = registry.readString(reg::Common, QStringLiteral("PathBase"));
    const QString file = Dialogs::current().openFile(QStringLiteral("Сменить Базу"), QFileInfo(current).absolutePath(),
                                                     QStringLiteral("файл базы данных (*.fdb *.gdb)"));
    if (file.isEmpty())
        return;
    try {
        runDisconnectingHooks();
        m_personal->close();
        m_kadry->close();
        m_dm->closeMain();
        m_dm->openMain(file, dbCredentials());
        setPanel(1, file);
        setPanel(0, QStringLiteral("Контакт"));
        if (!chooseEmployer()) {
            quitProgram();
            return;
        }
        showWorkingMonth();
        logAdmin(QStringLiteral("Соединение с сервером"));
        m_personal->setSql(personalSqlForYear(session().year(), session().CurrOrg));
        m_personal->open(*m_dm);
        m_pages->setVisible(true);
        // Another database may be of the other installation kind: what depends on it follows.
        readInstallKind();
        RefreshPersonal();
        RefreshKadry();
        runConnectedHooks();
    } catch (const std::exception& error) {
        setPanel(0, QStringLiteral("Нету!!!"));
        repaint();
        Dialogs::current().message(connectionFailure(error));
    }
}

void TF_Main::readInstallKind() {
    session().InstallKind = m_dm->Temp.scalar(QStringLiteral("select val from spr_univer where idn=11")).toString();
    m_dm->Temp.close();
}

void TF_Main::showWorkingMonth() {
    const Session& s = session();
    setPanel(0, s.CurrMonth >= 1 && s.CurrMonth <= 12 ? monthStatusText(s.CurrMonth, s.year())
                                                      : QStringLiteral("Контакт"));
}

// The piece-work page by what it is, not by its place: a role keeps only some of the pages, so
// the place of a page differs from role to role.
bool TF_Main::onPieceworkPage() const {
    QWidget* piecework = page(pageNames()[3]);
    return piecework && m_pages->currentWidget() == piecework;
}

void TF_Main::pageChanged() {
    // A list narrowed to a brigade falls back to all employees on any other page, and the
    // piece-work page starts again from "Все" when it is shown next.
    if (!onPieceworkPage())
        session().BrigFilter = QStringLiteral("0");
    if (m_dm && m_personal->isOpen() && m_personal->sql() != personalSqlForCurrentPage())
        RefreshPersonal();
}

QString TF_Main::personalSqlForCurrentPage() const {
    const Session& s = session();
    // On the piece-work page the list can be narrowed to one brigade.
    if (onPieceworkPage() && s.BrigFilter != u"0" && s.year() > 2005) {
        bool numeric = false;
        const int brigade = s.BrigFilter.toInt(&numeric);
        if (numeric)
            return QStringLiteral("select * from %1 where brigada=%2 order by FAM,IMA,OTCH")
                .arg(checkedName(yearViewName(s.year(), s.CurrOrg)))
                .arg(brigade);
    }
    return personalSqlForYear(s.year(), s.CurrOrg);
}

QString TF_Main::kadrySql() const {
    const Session& s = session();
    const QString head = QStringLiteral("select p.IDN,p.FAM,p.IMA,p.OTCH,p.DATE_ROJ,p.INN,p.STR_NOMER, p.is_invalid, p.POL,p.GNI,");
    const QString joins = QStringLiteral(" p, ADRESSES a, PASP s where p.idn=a.idn and p.idn=s.idn");
    const QString order = QStringLiteral(" order by p.FAM,p.IMA,p.OTCH");
    if (s.year() > 2003) {
        // The same persons as the employee list of the year.
        const YearPersons persons = yearPersons(s.year(), s.CurrOrg);
        const QString flag = persons.flag.isEmpty() ? QString() : QStringLiteral(" and ") + persons.condition(QStringLiteral("p"));
        const QString columns = persons.flag.isEmpty() ? QStringLiteral("p.KORR_STAJ,a.*, s.*,p.is_invalid,p.MESTO,p.brigada from ")
                                                       : QStringLiteral("p.KORR_STAJ,a.*, s.*,p.is_invalid,p.MESTO from ");
        return head + columns + persons.table + joins + flag + order;
    }
    return head + QStringLiteral("p.KORR_STAJ,a.*, s.*,p.is_invalid,p.MESTO from ") +
           checkedName(QStringLiteral("PERSONAL") + QString::number(s.CurrOrg)) + joins + order;
}

void TF_Main::RefreshPersonal() {
    if (!m_dm || !m_dm->Database.isOpen())
        return;
    m_pages->setEnabled(false);
    try {
        m_personal->setSql(personalSqlForCurrentPage());
        m_personal->reopenKeepingRow(*m_dm);
    } catch (const fb::DbError& e) {
        showReadFailure(QStringLiteral("список работников"), e);
    }
    m_pages->setEnabled(true);
    repaint();
}

void TF_Main::RefreshKadry() {
    if (!m_dm || !m_dm->Database.isOpen())
        return;
    m_pages->setEnabled(false);
    try {
        m_kadry->setSql(kadrySql());
        m_kadry->reopenKeepingRow(*m_dm);
        if (m_pages->tabText(m_pages->currentIndex()) == u"Отчет в ГНИ") {
            const QString counter = display::filledCounter(*m_dm);
            if (auto* label = m_pages->currentWidget()->findChild<QLabel*>(QStringLiteral("Lab_GNI")); label && !counter.isEmpty())
                label->setText(counter);
        }
    } catch (const fb::DbError& e) {
        showReadFailure(QStringLiteral("список работников отдела кадров"), e);
    }
    m_pages->setEnabled(true);
    repaint();
}

void TF_Main::exitProgram() {
    Session& s = session();
    Registry registry;
    try {
        if (m_dm && m_dm->Database.isOpen()) {
            // Reconnecting closes every open data set, so nothing holds the view any more.
            m_personal->close();
            m_kadry->close();
            const QString path = m_dm->Database.path();
            m_dm->closeMain();
            m_dm->openMain(path, dbCredentials());
            if (s.CurrOrg > 0 && s.year() > 2005)
                m_dm->runUnitOrThrow([&](UnitOfWork& unit) {
                    unit.exec(QStringLiteral("drop view ") + checkedName(yearViewName(s.year(), s.CurrOrg)));
                });
        }
        registry.write(reg::Common, QStringLiteral("Need_Drop_View"), QStringLiteral("N"));
    } catch (const std::exception&) {
        // The view stays behind: the registry remembers which one.
        try {
            registry.write(reg::Common, QStringLiteral("Need_Drop_View"),
                           QStringLiteral("personal_") + s.CurrYear + u'_' + QString::number(s.CurrOrg));
        } catch (const std::exception&) {
        }
    }
    logAdmin(QStringLiteral("Нормальный выход"));
    close();
}

void TF_Main::applyRoleLayout(int role) {
    Registry registry;
    try {
        writeCurrentVersion(registry, programVersionText(), QDir::toNativeSeparators(QApplication::applicationDirPath()));
    } catch (const std::exception&) {
        // The version marker is informative only.
    }
    setWindowTitle(windowCaption(role, programVersionText()));

    // The pages of the role, in the page order. A page the role does not keep leaves the page
    // control and the window (no control of it can be reached); it comes back when a role that
    // keeps it signs in. The pages' own handlers hear of the page in front once, at the end: a
    // page passing through the front while others are taken out (the administrator's, which
    // asks for its password) is not "shown".
    const QStringList kept = pagesKept(role);
    {
        const QSignalBlocker quiet(m_pages);
        int place = 0;
        for (const auto& [name, page] : m_pageOrder) {
            if (!page)
                continue;
            const int at = m_pages->indexOf(page);
            if (!kept.contains(name)) {
                if (at >= 0) {
                    m_pages->removeTab(at);
                    page->setParent(nullptr);
                }
                continue;
            }
            if (at < 0)
                m_pages->insertTab(place, page, name);
            ++place;
        }
        m_pages->setCurrentIndex(m_pages->count() > 0 ? 0 : -1);
    }
    if (m_pages->count() > 0)
        emit m_pages->currentChanged(0);

    if (monthToolBarShown(role))
        m_monthBar->setVisible(true);
    // What an earlier role could not use is usable again unless this role may not use it either.
    const QStringList menus = disabledMenus(role);
    for (QAction* a : menuBar()->actions())
        if (a->menu())
            a->setEnabled(!menus.contains(a->text()));
    for (const QPointer<QAbstractButton>& b : std::as_const(m_roleDisabled))
        if (b)
            b->setEnabled(true);
    m_roleDisabled.clear();
    const QStringList buttons = disabledButtons(role);
    if (QWidget* piecework = page(QStringLiteral("Сдельщики")))
        for (QAbstractButton* b : piecework->findChildren<QAbstractButton*>())
            if (b->isEnabled() && (buttons.contains(b->text()) || buttons.contains(b->toolTip()))) {
                b->setEnabled(false);
                m_roleDisabled.append(b);
            }
}
