#pragma once

class PageHost;

// What the social-tax subsystem adds to the main window: the health-care card
// "Суммы ЕСН (здравоохранение)" that the payroll page opens by name, the service menu's
// "Пересчет ЕСН" and "Ручная корректировка сумм процентов (упрощенка и т.п.)", and on the page
// "Суммы ЕСН" the rate captions of the working year and the button that prints the page's totals.
void attachSocialTax(PageHost& host);
