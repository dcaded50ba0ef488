/*
 * Works out the forms folder from the Common settings group, falling back to the data-folder
 * default, and finds a possible older templates folder beside a local main database. Both results
 * pass through withSlash, so callers can append a file name directly. legacyFormsFolder compares
 * its answer against formsFolder(), so it never returns the current folder.
 */
#include "core/forms_folder.h"

#include "core/db_settings.h"
#include "core/registry.h"
#include "core/settings_defaults.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString withSlash(QString dir) {
    if (!dir.isEmpty() && !dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

QString setting(const Registry& registry, const QString& name) {
    return registry.readString(reg::Common, name).trimmed();
}

} // namespace

QString formsFolder(FormsRoot root) {
    const Registry registry;
    QString folder = setting(registry, QStringLiteral("Forms"));
    if (folder.isEmpty())
        folder = defaults::paths().forms;
    if (root == FormsRoot::Local) {
        // FormsLocal counts when it names a folder of its own: the default the settings were
        // written with follows Forms, so moving Forms moves every form.
        const QString saved = setting(registry, QStringLiteral("FormsLocal"));
        // Compared as QDir rather than as text, so a saved value that differs from the default
        // only in spelling, such as a trailing slash, still counts as the default and the folder
        // stays Forms.
        if (!saved.isEmpty() && QDir(saved) != QDir(defaults::paths().forms))
            folder = saved;
    }
    return withSlash(QDir::fromNativeSeparators(folder));
}

QString legacyFormsFolder() {
    const Registry registry;
    if (!registry.readBool(reg::Common, QStringLiteral("BaseLocal"), true))
        return {};
    const QString main = configuredMainPath();
    if (main.isEmpty() || isServerPath(main))
        return {};
    const QString folder = withSlash(QFileInfo(main).absolutePath());
    return QDir(folder) == QDir(formsFolder()) ? QString() : folder;
}
