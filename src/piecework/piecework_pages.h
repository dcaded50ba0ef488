#pragma once

#include "piecework/recalc_store.h"

class PageHost;

// The piece-work subsystem on the main window: the window "Выработка" (opened by Enter on the page
// "Сдельщики" with "расчет сдельной" chosen), F5's hours of the month and F9's pay card on that
// page, the report by article and the service menu's two recalculations. `rules` are the salary card's, for the bonus recalculation.
void attachPieceworkPages(PageHost& host, const piecework::CardRules& rules);

// F9 on "Сдельщики": the piece-worker's pay card of the working month, saved and opened.
void printPayCard(PageHost& host, int idn);
// "Выработка по артикулам за месяц": the report by article of the working month.
void printArticleReport(PageHost& host);

// "Шахматка ФИО-Артикул": asked, a brigade chosen, the grid of the working month.
void printGridReport(PageHost& host);

// What the window "Выработка" is opened with: the month chosen, the employee not dismissed by the
// employer in the year (said otherwise).
void openOutputWindow(PageHost& host, int idn);
