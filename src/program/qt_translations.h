#pragma once

// Loads Qt's own Russian texts (dialog buttons, the file dialog, context menus of the edit
// boxes) into the application. False when they are not installed: the program then runs with
// Qt's English texts, and says so in the error log.
bool installQtTranslations();
