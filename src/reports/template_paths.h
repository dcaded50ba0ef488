#pragma once

#include <QString>

// Where the spreadsheet templates are. Templates live in the sub-folder "Шаблоны" of the forms
// folder (FormsDir); older installations call it "Shablons", and both are looked in.

inline const QString kTemplatesFolder = QStringLiteral("Шаблоны");
inline const QString kTemplatesFolderLatin = QStringLiteral("Shablons");

// The template `fileName` under `formsDir`: in "Шаблоны" when it is there, else in "Shablons"
// when it is there; for the workstation's forms folder also in the templates folder an older
// installation kept beside a local database (legacyFormsFolder); else the "Шаблоны" path (so
// that the failure names where it was expected).
QString findTemplate(const QString& formsDir, const QString& fileName);

// The workstation's forms folder (formsFolder(), core/forms_folder.h), as the connection sets
// FormsDir. Ends with "/".
QString configuredFormsDir();
