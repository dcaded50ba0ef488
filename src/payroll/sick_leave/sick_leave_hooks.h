#pragma once

#include <QString>

class PageHost;

// Registers the payroll page's windows of the sick-leave benefit: "ЗП для больничного листа" (F5,
// the basis of the working month) and "Расчет Б/л" (the calculation sheet).
void attachSickLeave(PageHost& host);

// The calculation sheet of the employee, after the question; the path saved, empty when none.
QString printSickSheet(PageHost& host, int idn);
