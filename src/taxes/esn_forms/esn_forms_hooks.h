#pragma once

class PageHost;

// The printed social-tax forms on the main window: the window "Инд. карта ЕСН" that the payroll
// page's button opens (after the question "Распечатать Индивидуальную карточку ЕСН?", for the
// current employee, the working year up to the working month), and the button
// "  Расчет авансовых платежей по страховым взносам" of the page "Суммы ЕСН" (the quarter asked
// in an input box; Cancel ends the command).
void attachEsnForms(PageHost& host);

// The two commands, for the buttons and for tests.
void printEsnCard(PageHost& host, int idn);
void printAdvancePayments(PageHost& host);
