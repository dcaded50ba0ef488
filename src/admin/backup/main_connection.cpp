/*
 * For the life of the object, lets go of the program's connection to a local database file, then
 * takes the main one back. Only a main database that was open gets reopened, either by resume() or
 * by the destructor. A classifier file that was closed stays closed.
 */
#include "admin/backup/main_connection.h"

#include "app/page_host.h"
#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "data/backup/backup.h"
#include "data/fb/db_error.h"

MainConnectionPause::MainConnectionPause(PageHost& host, Which which, const QString& database)
    : m_host(host) {
    TDM* dm = host.dm();
    // With no data module or a server path nothing is closed. m_closed then stays false, so
    // resume() returns true at once.
    if (!dm || backup::isServerPath(database))
        return;
    if (which == Classifier) {
        if (dm->Kladr.isOpen() && dm->Kladr.path() == database)
            dm->closeKladr();
        return;
    }
    if (!dm->Database.isOpen())
        return;
    m_path = dm->Database.path();
    dm->closeMain();
    m_closed = true;
}

MainConnectionPause::~MainConnectionPause() {
    resume();
}

bool MainConnectionPause::resume(const QString& path, const std::function<void(TDM&)>& prepare) {
    if (!m_closed)
        return true;
    // The flag is cleared before the open is tried, so a failed reopen is not tried a second time
    // by the destructor.
    m_closed = false;
    TDM* dm = m_host.dm();
    const QString file = path.isEmpty() ? m_path : path;
    QString why;
    bool failed = true;
    try {
        dm->openMain(file, dbCredentials());
        if (prepare)
            prepare(*dm);
        failed = false;
    } catch (const fb::DbError& e) {
        why = e.message();
    } catch (const std::exception& e) {
        why = QString::fromUtf8(e.what());
    }
    if (failed) {
        WriteErrorLog(QStringLiteral("соединение с ") + file + QStringLiteral(": ") + why);
        m_host.setPanel(0, QStringLiteral("Нет!"));
        Dialogs::current().message(QStringLiteral("Соединения не произошло!\r\n") + why);
        return false;
    }
    m_host.RefreshPersonal();
    m_host.RefreshKadry();
    return true;
}
