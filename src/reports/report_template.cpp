/*
 * Loads report templates from ods files, either quietly for engines, which log the failure, or
 * with a dialog for windows. It also builds the message that explains a failed load: a damaged
 * file with its path and the parse error, or a missing one with the folders searched.
 */
#include "reports/report_template.h"

#include "core/dialogs.h"
#include "core/logs.h"
#include "reports/template_paths.h"

#include <QDir>
#include <QFileInfo>

QString templateFailure(const QString& path) {
    const QFileInfo file(path);
    if (file.exists()) {
        try {
            // The file is opened here only to get the parse error; a file that opens now still
            // gets the plain message without a reason.
            ods::Document::open(path);
            return QStringLiteral("Шаблон %1 не открывается.").arg(QDir::toNativeSeparators(path));
        } catch (const ods::Error& e) {
            return QStringLiteral("Шаблон %1 не открывается: %2")
                .arg(QDir::toNativeSeparators(path), QString::fromStdString(e.what()));
        }
    }
    const QDir folder = file.absoluteDir();
    QStringList looked{QDir::toNativeSeparators(folder.absolutePath())};
    // A template of the templates folder is looked for under both of its names.
    if (folder.dirName() == kTemplatesFolder || folder.dirName() == kTemplatesFolderLatin) {
        // Example: for ".../forms/Shablons/a.ods" the message names both ".../forms/Шаблоны" and
        // ".../forms/Shablons", with the ".." cleaned away.
        const QDir forms(folder.absolutePath() + QStringLiteral("/.."));
        looked = QStringList{QDir::toNativeSeparators(QDir::cleanPath(forms.filePath(kTemplatesFolder))),
                             QDir::toNativeSeparators(QDir::cleanPath(forms.filePath(kTemplatesFolderLatin)))};
    }
    return QStringLiteral("Нет шаблона \"%1\" (искали в %2).")
        .arg(file.fileName(), looked.join(QStringLiteral(" и ")));
}

std::optional<ods::Document> loadReportTemplate(const QString& path) {
    try {
        return ods::Document::open(path);
    } catch (const ods::Error& e) {
        try {
            WriteErrorLog(
                QStringLiteral("Шаблон %1 не открыт: %2").arg(path, QString::fromStdString(e.what())));
        } catch (const std::exception&) {
            // An unwritable log must not hide the message from the user.
        }
        return std::nullopt;
    }
}

std::optional<ods::Document> openReportTemplate(const QString& path, const QString& failureMessage) {
    std::optional<ods::Document> doc = loadReportTemplate(path);
    // An empty failureMessage selects the default text, so a caller cannot ask for an empty
    // message.
    if (!doc)
        Dialogs::current().message(failureMessage.isEmpty() ? templateFailure(path) : failureMessage);
    return doc;
}
