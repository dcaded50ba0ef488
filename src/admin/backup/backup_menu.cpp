/*
 * Carries out the backup menu command and attaches the backup and restore items to the menu. A
 * backup asks which database to copy and checks that a local file exists. It then lets go of the
 * program's own connection to that file while the copy is made under a progress window. Finally it
 * logs the result and reports it together with the size of the copy.
 */
#include "admin/backup/backup_menu.h"

#include "admin/backup/backup_progress.h"
#include "admin/backup/main_connection.h"
#include "app/page_host.h"
#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "data/backup/backup.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QWidget>

namespace {

const QString kBackupItem = QStringLiteral("Резервное копирование Базы Данных");
const QString kRestoreItem = QStringLiteral("Восстановление Базы из резервной копии");

// The size is given twice: rounded to one decimal in 1024-based units written the Russian way,
// then as the exact byte count.
QString sizeText(qint64 bytes) {
    return QLocale(QLocale::Russian).formattedDataSize(bytes, 1, QLocale::DataSizeTraditionalFormat) +
           QStringLiteral(" (%1 байт)").arg(bytes);
}

} // namespace

void runBackupCommand(PageHost& host) {
    TDM* dm = host.dm();
    // The path of an open connection takes precedence over the configured one, so the copy is made
    // of the file actually in use. With no data module or a closed connection, the settings supply
    // the path.
    const QString mainPath = dm && dm->Database.isOpen() ? dm->Database.path() : configuredMainPath();
    const QString kladrPath = dm && dm->Kladr.isOpen() ? dm->Kladr.path() : configuredKladrPath();
    Dialogs& dialogs = Dialogs::current();
    backup::BackupRequest request;
    bool isMain = true;
    // Declining the main database leads to the second question about the classifier database;
    // declining both ends the command with nothing done.
    if (dialogs.confirm(QStringLiteral("Создать резервную копию основной Базы Данных?\r\n") + mainPath)) {
        request.database = mainPath;
    } else if (dialogs.confirm(QStringLiteral("Создать резервную копию базы КЛАДР?\r\n") + kladrPath)) {
        request.database = kladrPath;
        isMain = false;
    } else {
        return;
    }
    // A server path cannot be tested on the local disk, so only local files are checked for
    // existence.
    if (!backup::isServerPath(request.database) && !QFileInfo::exists(request.database)) {
        dialogs.message(QStringLiteral("Нет файла базы данных:\r\n") + request.database);
        return;
    }
    request.outDir = configuredBackupDir();
    request.credentials = dbCredentials();

    backup::BackupResult result;
    {
        // The embedded engine keeps a file to one process: gbak gets it while the program lets go.
        MainConnectionPause pause(host, isMain ? MainConnectionPause::Main : MainConnectionPause::Classifier,
                                  request.database);
        // Two stages give a bar of 200 units. The scope closes the window and reopens the database
        // before any message is shown.
        BackupProgressWindow progress(2, host.hostWindow());
        result = backup::backupDatabase(request, progress.handler());
        progress.close();
        // The explicit resume reopens the main database here; the destructor's own resume then
        // finds nothing closed and returns.
        pause.resume();
    }
    if (!result.ok()) {
        WriteErrorLog(QStringLiteral("резервное копирование ") + request.database + QStringLiteral(": ") +
                      result.error);
        dialogs.message(QStringLiteral("Резервная копия не создана:\r\n") + result.error);
        return;
    }
    WriteBaseLog(0, QStringLiteral("Admin"), QStringLiteral("резервная копия ") + result.file);
    dialogs.message(QStringLiteral("Резервная копия создана:\r\n") + result.file +
                    QStringLiteral("\r\nРазмер: ") + sizeText(result.size));
}

void attachBackupCommands(PageHost& host) {
    if (QAction* item = host.menuAction(kBackupItem))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { runBackupCommand(host); });
    if (QAction* item = host.menuAction(kRestoreItem)) {
        // Shown to everyone who has the menu; the command itself asks for the administrator.
        item->setEnabled(true);
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] { runRestoreCommand(host); });
    }
}
