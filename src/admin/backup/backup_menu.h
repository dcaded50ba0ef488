#pragma once

class PageHost;

// The two items of the menu "Сервис": "Резервное копирование Базы Данных" (the main database,
// or, on a second choice, the classifier database, into BackUpDir) and "Восстановление Базы из
// резервной копии" (administrator only, into a new file beside the working one, which replaces it
// in the settings after a confirmation). The logic is data/backup; these gather the choices,
// show progress and report.
void attachBackupCommands(PageHost& host);

void runBackupCommand(PageHost& host);
void runRestoreCommand(PageHost& host);
