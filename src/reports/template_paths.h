#pragma once

#include <QString>

// Where the spreadsheet templates are. Templates live in the sub-folder "Шаблоны" of the forms
// folder (FormsDir); older installations call it "Shablons", and both are looked in.

inline const QString kTemplatesFolder = QStringLiteral("Шаблоны");
inline const QString kTemplatesFolderLatin = QStringLiteral("Shablons");

// The template `fileName` under `formsDir`: in "Шаблоны" when it is there, else in "Shablons"
// when it is there, else the "Шаблоны" path (so that the failure names where it was expected).
QString findTemplate(const QString& formsDir, const QString& fileName);

// The forms folder as the connection sets FormsDir, from the settings alone: the folder of the
// main database for a local database, the default forms folder otherwise. Ends with "/".
QString configuredFormsDir();
