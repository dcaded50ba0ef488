#pragma once

#include "app/grid_model.h"
#include "payroll/timesheet/timesheet.h"
#include "payroll/timesheet/timesheet_store.h"

#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class QTableView;
class QTableWidget;
class TDM;

// "Табель учета использования рабочего времени": one employee's timesheet of the working month.
// A day is chosen on the calendar `Cal`, a kind in `Combo`, hours in `Hours`; Enter in `Hours`
// adds the entry, Delete in the grid `Tab` removes the day's entries of the kind in `Combo`. A day
// holds one kind of time: a mark on a day that holds another kind (a vacation on a day of
// presence) is added only when the clerk agrees to replace what the day holds.
// The calendar stays inside the working month, so that adding, deleting, the reload and the
// closing of the month all concern one month. In a month closed for "tabel" nothing can be
// added or deleted.
class TF_Tabel : public QDialog {
    Q_OBJECT
public:
    // The working year, month and employer are the session's. `periodText` is the working period
    // as the main window's status bar shows it.
    TF_Tabel(TDM& dm, int idn, const QString& periodText, QWidget* parent = nullptr);

    // A day chosen on the calendar; "Следующий день".
    void chooseDay(const QDate& date);
    void nextDay();
    // Enter in `Hours` (and the hidden button "Добавить"); the Delete key in `Tab`.
    void addEntry();
    void deleteEntries();

    // Esc: asks before closing.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    const int m_idn;
    const int m_year;
    const int m_month;
    const int m_employer;
    const QString m_periodText;
    bool m_closed = false;
    std::vector<timesheet::DayKind> m_kinds;

    QLabel* m_fio;
    QLabel* m_mes;
    QLabel* m_data;
    QCalendarWidget* m_cal;
    QComboBox* m_combo;
    QSpinBox* m_hours;
    QPushButton* m_add;
    QTableView* m_tab;
    GridModel m_entries;
    QTableWidget* m_sg1;
    QTableWidget* m_sg2;

    void activate();
    void showSummaries();
    // After a write: a month found closed is closed for the rest of the window's life.
    void noteResult(timesheet::WriteResult result);
    QDate chosenDate() const;
    // "«Ежегодный оплачиваемый отпуск»": a kind as the clerk reads it.
    QString kindText(int kind) const;
};
