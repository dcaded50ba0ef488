#pragma once

class PageHost;

// The main window's page "Склад": the employer's warehouse articles, the balance of the current
// one on the chosen day, receipts and issues, adding and renaming articles, the stock card and
// the balance sheet.
void attachWarehousePage(PageHost& host);
