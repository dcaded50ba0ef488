#pragma once

class PageHost;
class TDM;
class QWidget;

// The classifier window, opened by name ("КЛАДР") from the personnel and payroll pages, and the
// main menu's "Импорт КЛАДР".
void attachClassifier(PageHost& host);

// The menu command: the questions, the password, the distribution files offered, the import with
// its progress window, the outcome shown. False when nothing was imported.
bool runClassifierImport(TDM& dm, QWidget* parent);
