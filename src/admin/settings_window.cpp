/*
 * Two informational windows of the settings menu. showGeneralSettings gathers the folder and file
 * paths first, from defaults and the settings file, then shows them together with registryText in
 * a modal dialog. showReportTemplatesFolder only reports where the templates folder is, or that it
 * does not exist. Neither changes anything.
 */
#include "admin/settings_window.h"

#include "admin/admin_page/settings_view.h"
#include "core/db_settings.h"
#include "core/dialogs.h"
#include "core/forms_folder.h"
#include "core/registry.h"
#include "core/settings_defaults.h"
#include "reports/template_paths.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {

QString native(const QString& path) { return QDir::toNativeSeparators(path); }

} // namespace

void showGeneralSettings(QWidget* parent) {
    // The export folder and the log path fall back to defaults::paths() when the settings file has
    // no value.
    const Registry registry;
    const QStringList folders{
        QStringLiteral("Папка форм и шаблонов: ") + native(formsFolder()),
        QStringLiteral("Сохраненные формы: ") + native(formsFolder(FormsRoot::Local)),
        QStringLiteral("Папка выгрузок (DBF): ") +
            native(registry.readString(reg::Common, QStringLiteral("ExportDBF"), defaults::paths().exportDbf)),
        QStringLiteral("База данных: ") + native(configuredMainPath()),
        QStringLiteral("Классификатор адресов: ") + native(configuredKladrPath()),
        QStringLiteral("Журнал: ") + native(registry.readString(reg::Common, QStringLiteral("Log"), defaults::paths().log)),
        QStringLiteral("Файл настроек: ") + native(registry.file()),
    };

    // The dialog lives on the stack and exec() blocks until Close; every child widget is parented
    // to it and goes with it.
    QDialog window(parent);
    window.setObjectName(QStringLiteral("F_Settings"));
    window.setWindowTitle(QStringLiteral("Общая настройка"));
    // Selectable, so a path can be copied out.
    auto* top = new QLabel(folders.join(u'\n'), &window);
    top->setObjectName(QStringLiteral("Lab_Folders"));
    top->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* all = new QPlainTextEdit(registryText(registry), &window);
    all->setObjectName(QStringLiteral("Memo_Settings"));
    all->setReadOnly(true);
    auto* note = new QLabel(QStringLiteral("Настройки рабочего места меняет администратор в файле настроек "
                                           "(пароли в этом окне не показываются)."),
                            &window);
    note->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, &window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &window, &QDialog::reject);
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(top);
    // Stretch 1 gives the settings text the space left when the window grows.
    layout->addWidget(all, 1);
    layout->addWidget(note);
    layout->addWidget(buttons);
    window.resize(760, 480);
    window.exec();
}

void showReportTemplatesFolder() {
    // The templates folder is looked for under formsFolder() with no root argument, the same
    // folder shown first in the general settings.
    const QString folder = QDir(formsFolder()).filePath(kTemplatesFolder);
    // A missing folder, or a file of that name, is reported, and nothing is created.
    if (!QFileInfo(folder).isDir()) {
        Dialogs::current().message(QStringLiteral("Папки шаблонов отчетов нет:\r\n") + native(folder) +
                                   QStringLiteral("\r\nШаблоны в нее устанавливает администратор (veltron-cli setup)."));
        return;
    }
    Dialogs::current().message(
        QStringLiteral("Шаблоны отчетов лежат в папке\r\n") + native(folder) +
        QStringLiteral("\r\nОткройте шаблон в программе для таблиц, исправьте и сохраните под тем же именем: отчеты "
                       "сразу берут исправленный шаблон, а обновление программы его не заменяет."));
}
