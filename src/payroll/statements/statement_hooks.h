#pragma once

class PageHost;

// The statements on the main window: the window "Ведомость" that the payroll page's button opens,
// the statement buttons of "Сдельщики", the timesheet print of the personnel page and the grouping
// by accounting group on "Суммы ЕСН". Each gathers its choices and calls the one engine.
void attachStatements(PageHost& host);
