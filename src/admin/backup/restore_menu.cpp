// "Восстановление Базы из резервной копии".
#include "admin/backup/backup_menu.h"

#include "admin/backup/backup_progress.h"
#include "admin/backup/main_connection.h"
#include "app/page_host.h"
#include "app/signin/employer_choice.h"
#include "app/signin/passwords.h"
#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "core/registry.h"
#include "core/session.h"
#include "data/TDM.h"
#include "data/backup/backup.h"
#include "data/backup/restore_switch.h"
#include "data/upgrade.h"

#include <QFile>
#include <QFileInfo>

namespace {

const QString kCaption = QStringLiteral("Восстановление Базы из резервной копии");

// Appends the file's last-modified time, as day.month.year hours:minutes in brackets, so the
// working file and the copy can be told apart.
QString dated(const QString& file) {
    return file + QStringLiteral(" (от ") +
           QFileInfo(file).lastModified().toString(QStringLiteral("dd.MM.yyyy hh:mm")) + u')';
}

QString confirmationText(const backup::SwitchPlan& plan, const QString& backupFile) {
    const QString what = plan.kind == backup::DatabaseKind::Classifier
                             ? QStringLiteral("рабочую базу КЛАДР")
                             : QStringLiteral("рабочую Базу Данных");
    return QStringLiteral("Заменить ") + what + QStringLiteral("\r\n") + dated(plan.working) +
           QStringLiteral("\r\nбазой, восстановленной из резервной копии\r\n") + dated(backupFile) +
           QStringLiteral("?\r\n\r\nНовый файл базы: ") + plan.restored +
           QStringLiteral("\r\nПрежний файл сохранится как: ") + plan.keptAs;
}

// A restored main database joins the session as a connection does: brought to this version, the
// chosen employer read again and its year view made.
void prepareRestoredMain(TDM& dm) {
    // The schema is brought up to date before the employer is chosen again, and that choice is
    // made only when the session has an employer above zero.
    runSchemaUpgrade(dm);
    if (session().CurrOrg > 0)
        chooseEmployer(dm, session().CurrOrg);
}

} // namespace

void runRestoreCommand(PageHost& host) {
    Dialogs& dialogs = Dialogs::current();
    // Only role 1 may restore; anyone else is refused before a password or file is asked for.
    if (session().UserRole != 1) {
        dialogs.message(
            QStringLiteral("Восстановление Базы из резервной копии доступно только Администратору."));
        return;
    }
    TDM* dm = host.dm();
    Registry registry;
    const QString mainPath = dm && dm->Database.isOpen() ? dm->Database.path() : configuredMainPath();
    // A missing BaseLocal setting counts as local; either a non-local setting or a server path
    // ends the command.
    if (!registry.readBool(reg::Common, QStringLiteral("BaseLocal"), true) ||
        backup::isServerPath(mainPath)) {
        dialogs.message(QStringLiteral("База данных находится на сервере: восстановление из резервной копии "
                                       "выполняется на сервере."));
        return;
    }
    if (!askPassword(Secret::Role1, kCaption, QStringLiteral("Пароль Администратора:"))) {
        dialogs.message(QStringLiteral("Неверный пароль. Восстановление не выполнено."));
        return;
    }
    const QString backupFile =
        dialogs.openFile(kCaption, configuredBackupDir(), QStringLiteral("резервная копия (*.fbk)"));
    if (backupFile.isEmpty())
        return;

    // Which database the copy holds is known once it is restored: it goes beside the main
    // database first and moves beside the classifier's when that is what it holds.
    const QDateTime now = QDateTime::currentDateTime();
    // The plan is made as for a main database, and its restored path is the restore's target file.
    backup::SwitchPlan plan = backup::planSwitch(backup::DatabaseKind::Main, mainPath, now);
    backup::RestoreRequest request;
    request.backupFile = backupFile;
    request.target = plan.restored;
    request.credentials = dbCredentials();
    backup::RestoreResult result;
    {
        // The window's scope closes it before any message about the result.
        BackupProgressWindow progress(1, host.hostWindow());
        result = backup::restoreDatabase(request, progress.handler());
    }
    if (!result.ok()) {
        WriteErrorLog(QStringLiteral("восстановление из ") + backupFile + QStringLiteral(": ") +
                      result.error);
        dialogs.message(QStringLiteral("Восстановление не выполнено, рабочая база не изменена:\r\n") +
                        result.error);
        return;
    }
    // When the copy holds the classifier, the restored file moves to the classifier plan's path,
    // unless both plans name the same file. If that name is taken or the rename fails, the
    // restored file is deleted and nothing else changes.
    if (result.check.kind == backup::DatabaseKind::Classifier) {
        const QString kladrPath = dm && dm->Kladr.isOpen() ? dm->Kladr.path() : configuredKladrPath();
        const backup::SwitchPlan kladr = backup::planSwitch(backup::DatabaseKind::Classifier, kladrPath, now);
        if (kladr.restored != plan.restored &&
            (QFileInfo::exists(kladr.restored) || !QFile::rename(plan.restored, kladr.restored))) {
            QFile::remove(plan.restored);
            dialogs.message(QStringLiteral("Восстановление не выполнено, рабочая база не изменена:\r\n"
                                           "восстановленная база КЛАДР не перенесена в ") +
                            kladr.restored);
            return;
        }
        // From here the classifier plan drives the confirmation, the pause and the switch.
        plan = kladr;
    }
    // Declining deletes the restored file, and the working database and settings stay as they
    // were.
    if (!dialogs.confirm(confirmationText(plan, backupFile))) {
        QFile::remove(plan.restored);
        dialogs.message(QStringLiteral("Восстановление отменено, рабочая база не изменена."));
        return;
    }

    const bool isMain = plan.kind == backup::DatabaseKind::Main;
    // The pause comes only after the confirmation and closes the working file before the switch.
    // For a classifier, only that connection is closed and it is not reopened here.
    MainConnectionPause pause(host, isMain ? MainConnectionPause::Main : MainConnectionPause::Classifier,
                              plan.working);
    try {
        backup::switchToRestored(registry, plan);
    } catch (const std::exception& e) {
        WriteErrorLog(QStringLiteral("замена базы ") + plan.working + QStringLiteral(": ") +
                      QString::fromUtf8(e.what()));
        dialogs.message(
            QStringLiteral("Рабочая база не заменена, восстановленная база осталась в файле\r\n") +
            plan.restored);
        return; // the pause opens the working file again
    }
    WriteBaseLog(0, QStringLiteral("Admin"),
                 QStringLiteral("база восстановлена из ") + backupFile + QStringLiteral(" в ") +
                     plan.restored);
    // For a main database the restored file is opened and prepared. If that fails, resume() has
    // already shown why and no success message follows.
    if (isMain && !pause.resume(plan.restored, prepareRestoredMain))
        return;
    dialogs.message(QStringLiteral("База восстановлена:\r\n") + plan.restored +
                    QStringLiteral("\r\nПрежний файл: ") + plan.keptAs);
}
