#pragma once

class PageHost;

// Opens the salary card of an employee for the working month, modally; without a working month
// says "Сначала определитесь с месяцем данных!" instead. A card whose reads fail is not shown:
// the failure is said in a box and logged.
void openSalaryCardOf(PageHost& host, int idn);

// The choice "по Enter:" of the page "Сдельщики" (RB_Sdelno "расчет сдельной", RB_Kart
// "карточка") and Enter on its employee list and on that of "Лог введения выработки": with
// "карточка" on, or without the piece-work page (the payroll office's layout), the salary card of
// the current employee.
void attachSalaryCardOpener(PageHost& host);
