#pragma once

#include <QString>

#include <functional>

// A form or file a window saved: the window names where it went, then the form opens in the
// desktop's spreadsheet program. Windows call it; engines and batch commands only write their
// files.
//
// Every call says "Сохранено: <file>" where the program says such things (the main window puts
// it in its status bar, the full path in the panel's hint), so that a window whose own message
// says nothing of the file still names it. When the desktop cannot open the file, a message
// box names it instead of leaving the clerk to look for it.
void openSavedForm(const QString& path);

// Only names a saved file (an export's tables, say), without opening it: the same words in the
// same place as openSavedForm.
void announceSavedFile(const QString& path);
// The words: "Сохранено: " + the path as the system writes it.
QString savedFileText(const QString& path);

// Where the words go; the main window installs one for its status bar. Without one they go
// nowhere (the window's own message stands). Returns the one that was in place.
using SavedFileAnnouncer = std::function<void(const QString& text, const QString& path)>;
SavedFileAnnouncer setSavedFileAnnouncer(SavedFileAnnouncer announcer);

// What opens a saved form: by default the desktop's program for the file (QDesktopServices);
// when that fails the file is named in a message box. Tests put their own in its place (they
// open nothing, or record the path). Returns the one that was in place.
using SavedFormOpener = std::function<void(const QString& path)>;
SavedFormOpener setSavedFormOpener(SavedFormOpener opener);
