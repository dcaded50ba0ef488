#pragma once

#include <QObject>

class GridModel;
class PageHost;
class QTableView;
class QWidget;

// The page "Отчеты и статистика": the reports the program prints (the birthday list and the
// reports of the menu "Отчеты"), then the stored reports (REPORTS), by their description; read
// when the page is shown and let go when it is left; "Сервис" → "Отчеты и статистика" shows it.
// Enter or a double click on a row prints that report through its own command; a stored report
// has no printing routine, and the page says so.
class ReportsPage : public QObject {
    Q_OBJECT
public:
    ReportsPage(PageHost& host, QWidget* page);
    void shown();
    void left();
    // Enter on the row.
    void print(int row);
    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    QWidget* m_page;
    GridModel* m_model;
    QTableView* m_grid;
};
