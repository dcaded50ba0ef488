#pragma once

#include <QString>

#include <functional>

// Opening a form a window saved in the desktop's spreadsheet program, as the user expects after
// the message that names it. Windows call it; engines and batch commands only write their files.
void openSavedForm(const QString& path);

// What opens a saved form: by default the desktop's program for the file (QDesktopServices).
// Tests put their own in its place (they open nothing, or record the path). Returns the one
// that was in place.
using SavedFormOpener = std::function<void(const QString& path)>;
SavedFormOpener setSavedFormOpener(SavedFormOpener opener);
