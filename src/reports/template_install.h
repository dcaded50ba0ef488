#pragma once

#include <QString>
#include <QStringList>

// Putting the templates the program ships into an installation's forms folder. The office edits
// its templates (a new logo, a changed signature line), so a template is replaced only when it is
// still exactly what the program put there before; a record of what was installed, kept in the
// templates folder, tells the two apart.

struct TemplateInstall {
    QStringList added;   // relative paths copied where nothing was
    QStringList updated; // replaced by a newer shipped version, unedited since installed
    QStringList kept;    // edited by the office (or of unknown origin): left alone
    QStringList failed;  // could not be copied, with the reason
};

// What the program ships as templates: the spreadsheet forms and the accounting exchange header
// ("Шаблоны/XML/сшо шапка.xml").
extern const QStringList kShippedTemplatePatterns;

// Copies every template under `shippedDir` to the same relative path under `formsDir` (the
// templates in its "Шаблоны" folder, the birthday list in the forms folder itself) and creates
// the "Шаблоны" folder. Never overwrites a template the office changed.
TemplateInstall installTemplates(const QString& shippedDir, const QString& formsDir);

// The folder holding the templates packed by the build, found from the running program: the
// build tree's forms/ next to the program's folder, or share/veltron/forms of an installation.
// Empty when there is none.
QString shippedTemplatesDir();

// The record of installed templates, in the "Шаблоны" folder of `formsDir`.
QString installRecordPath(const QString& formsDir);
