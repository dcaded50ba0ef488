#pragma once

#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPlainTextEdit;
class TDM;

// "   Экспорт данных в систему 1С:Предприятие 8.2": the month's payroll totals of the employer
// (choosing a month fills them) and "   Подготовить экспорт", which creates the month's export
// file and fills the exchange header from its template.
class TF_Exp1C : public QDialog {
    Q_OBJECT
public:
    TF_Exp1C(TDM& dm, int employer, QWidget* parent = nullptr);

    void showTotals();    // the month chosen
    void prepareExport(); // "   Подготовить экспорт"

protected:
    // Esc asks before closing; closing by the button or the window's frame does not.
    void keyPressEvent(QKeyEvent* event) override;

private:
    TDM& m_dm;
    int m_employer;
    QLineEdit* m_year;
    QComboBox* m_month;
    QList<QLineEdit*> m_totals;
    QPlainTextEdit* m_log;

    void logLine(const QString& text);
};
