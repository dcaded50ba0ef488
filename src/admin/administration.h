#pragma once

class PageHost;

// Administration on the main window: this workstation's message listener and its ACTIVE_USER row
// (on line from each connection until the program lets go of the database), the page
// "Администратор", the reference pages, the page "Отчеты и статистика" and the program update
// of the menu "Помощь".
void attachAdministration(PageHost& host);
