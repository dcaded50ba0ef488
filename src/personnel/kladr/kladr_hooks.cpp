/*
 * Connects the classifier to the application: the address window opened by name for a person, and
 * the import command with its questions, password, file choice and progress window. Both open the
 * classifier database on first need, and they report failures through a message and the error log
 * instead of throwing.
 */
#include "personnel/kladr/kladr_hooks.h"

#include "app/TF_PB.h"
#include "app/page_host.h"
#include "app/signin/passwords.h"
#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/logs.h"
#include "data/TDM.h"
#include "personnel/kladr/TF_Kladr.h"
#include "personnel/kladr/classifier_import.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QProgressBar>

#include <memory>

namespace {

// The classifier database is opened when first needed.
bool connectClassifier(TDM& dm) {
    // An open connection is reused. A failure is logged and reported here, so callers just stop on
    // false.
    if (dm.Kladr.isOpen())
        return true;
    try {
        dm.openKladr(configuredKladrPath(), dbCredentials());
        return true;
    } catch (const std::exception& e) {
        WriteErrorLog(QString::fromUtf8(e.what()));
        Dialogs::current().message(QStringLiteral("Не удалось открыть базу классификатора адресов"));
        return false;
    }
}

} // namespace

bool runClassifierImport(TDM& dm, QWidget* parent) {
    Dialogs& dialogs = Dialogs::current();
    if (!dialogs.confirm(QStringLiteral("Обновить справочник КЛАДР?"), QStringLiteral("Внимание!")))
        return false;
    if (!askPassword(Secret::KladrImport, QStringLiteral("Определение прав на критичную операцию"),
                     QStringLiteral("Введите пароль Администратора:")))
        return false;
    if (!connectClassifier(dm))
        return false;
    kladr::ImportRequest request;
    // Declining still imports: the request stays empty and only the lookup tables are rebuilt.
    if (dialogs.confirm(QStringLiteral("Загрузить классификатор из файлов KLADR.DBF и STREET.DBF?"),
                        QStringLiteral("Импорт КЛАДР"))) {
        request.kladrFile = dialogs.openFile(QStringLiteral("Файл классификатора KLADR.DBF"), QString(),
                                             QStringLiteral("KLADR.DBF (*.dbf *.DBF)"));
        if (request.kladrFile.isEmpty())
            return false;
        // STREET.DBF must sit beside the chosen place file, in any letter case.
        request.streetFile = kladr::classifierFile(QFileInfo(request.kladrFile).absolutePath(),
                                                   QStringLiteral("STREET.DBF"));
        if (request.streetFile.isEmpty()) {
            dialogs.message(QStringLiteral("Рядом с KLADR.DBF нет файла улиц STREET.DBF"));
            return false;
        }
    }
    std::unique_ptr<TF_PB> progress;
    // A new window replaces the old one whenever the caption differs from its title. A total of at
    // least 1 keeps an empty file's range valid.
    request.progress = [&](const QString& caption, int done, int total) {
        if (!progress || progress->windowTitle() != caption) {
            progress = std::make_unique<TF_PB>(caption, qMax(1, total), parent);
            progress->show();
        }
        progress->advance(done, QStringLiteral("%1/%2").arg(done).arg(total));
    };
    const kladr::ImportResult result = kladr::importClassifier(dm, request);
    // Closes the last progress window before any message is shown.
    progress.reset();
    if (!result.ok()) {
        WriteErrorLog(result.failedSql.isEmpty() ? result.error : result.failedSql);
        WriteErrorLog(result.error);
        dialogs.message(kRollbackMessage);
        return false;
    }
    QApplication::beep();
    return true;
}

void attachClassifier(PageHost& host) {
    // Both lambdas hold host by reference, so host must outlive the registration and the menu
    // connection.
    host.registerWindow(QStringLiteral("КЛАДР"), [&host](int idn) {
        TDM* dm = host.dm();
        // Nothing opens without a data module, for idn 0, or when the database cannot be opened.
        if (!dm || idn == 0 || !connectClassifier(*dm))
            return;
        try {
            TF_Kladr window(*dm, idn, host.hostWindow());
            window.exec();
        } catch (const std::exception& e) {
            WriteErrorLog(QString::fromUtf8(e.what()));
            Dialogs::current().message(QStringLiteral("Классификатор адресов недоступен"));
        }
    });
    if (QAction* item = host.menuAction(QStringLiteral("Импорт КЛАДР")))
        QObject::connect(item, &QAction::triggered, host.hostWindow(), [&host] {
            if (TDM* dm = host.dm())
                runClassifierImport(*dm, host.hostWindow());
        });
}
