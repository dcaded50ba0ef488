#include "reports/template_paths.h"

#include "core/forms_folder.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The template under one forms folder: "Шаблоны", else "Shablons"; empty when in neither.
QString templateUnder(const QString& formsDir, const QString& fileName) {
    const QDir forms(formsDir);
    for (const QString& folder : {kTemplatesFolder, kTemplatesFolderLatin}) {
        const QString path = forms.filePath(folder + u'/' + fileName);
        if (QFileInfo::exists(path))
            return path;
    }
    return {};
}

} // namespace

QString findTemplate(const QString& formsDir, const QString& fileName) {
    if (const QString found = templateUnder(formsDir, fileName); !found.isEmpty())
        return found;
    // An installation of a local database kept its templates beside the database before the
    // forms got a folder of their own: a template the office edited there is still used.
    if (QDir(formsDir) == QDir(formsFolder()))
        if (const QString legacy = legacyFormsFolder(); !legacy.isEmpty())
            if (const QString found = templateUnder(legacy, fileName); !found.isEmpty())
                return found;
    return QDir(formsDir).filePath(kTemplatesFolder + u'/' + fileName);
}

QString configuredFormsDir() { return formsFolder(); }
