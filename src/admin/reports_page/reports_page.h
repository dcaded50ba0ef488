#pragma once

#include <QObject>

class GridModel;
class PageHost;
class QTableView;
class QWidget;

// The page "Отчеты и статистика": the stored reports (REPORTS) by their description, read when the
// page is shown and let go when it is left; "Сервис" → "Отчеты и статистика" shows it. Enter on a
// row prints nothing yet. The birthday list of the working month is printed from here too.
class ReportsPage : public QObject {
    Q_OBJECT
public:
    ReportsPage(PageHost& host, QWidget* page);
    void shown();
    void left();
    QTableView* grid() const { return m_grid; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    QWidget* m_page;
    GridModel* m_model;
    QTableView* m_grid;
};
