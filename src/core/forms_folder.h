#pragma once

#include <QString>

// Where the office's forms are: the one forms folder of the workstation. Its sub-folder
// "Шаблоны" holds the spreadsheet templates; every form a window or a batch command saves goes
// into it (or into the sub-folder the form names: "Ведомости", "Справки", "Склад" …). Every place
// that needs the folder asks here, so that the templates, the forms and the messages naming
// them agree.
//
// The folder is the setting Common\Forms (default: "Database/" under the data folder), the same
// for a local database and for a server. An office may set Common\FormsLocal to a folder of its
// own: the forms that are saved "locally" then go there while the templates stay under Forms.
// Left at its default, FormsLocal follows Forms.
enum class FormsRoot {
    Shared, // Forms: the templates, the forms kept for every workstation, the folder messages name
    Local,  // FormsLocal, else Forms: where the statements, cards and reports are saved
};

// The folder, ending with '/'.
QString formsFolder(FormsRoot root = FormsRoot::Shared);

// The folder where the templates of an older installation may still lie: beside a local main
// database (the forms folder of a local database used to be the database's own folder). Empty
// when that is the forms folder itself or the database is on a server.
QString legacyFormsFolder();
