#pragma once

class QWidget;
class TDM;

// "Справочники" → "Работодатели": the employers of the database in a read-only grid under the
// employer dialog's titles, with the employer now chosen marked. Their details are corrected in
// the employer dialog ("Сервер" → "определить \"Работодателя\"", " Корректировать реквизиты"),
// which keeps the employer numbers in order; the window says so. A failed read is said as such.
void showEmployers(TDM& dm, QWidget* parent);
