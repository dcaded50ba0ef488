#include "reports/template_paths.h"

#include "core/db_settings.h"
#include "core/registry.h"
#include "core/settings_defaults.h"

#include <QDir>
#include <QFileInfo>

QString findTemplate(const QString& formsDir, const QString& fileName) {
    const QDir forms(formsDir);
    const QString preferred = forms.filePath(kTemplatesFolder + u'/' + fileName);
    if (QFileInfo::exists(preferred))
        return preferred;
    const QString latin = forms.filePath(kTemplatesFolderLatin + u'/' + fileName);
    return QFileInfo::exists(latin) ? latin : preferred;
}

QString configuredFormsDir() {
    Registry registry;
    const bool baseLocal = registry.readBool(reg::Common, QStringLiteral("BaseLocal"), true);
    QString dir = baseLocal ? QFileInfo(configuredMainPath()).absolutePath() : defaults::paths().forms;
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}
