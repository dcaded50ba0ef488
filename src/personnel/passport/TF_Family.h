#pragma once

#include "personnel/passport/family_store.h"

#include <QDialog>

class QTableWidget;
class TDM;

// The relatives of one person, one row each: name, who they are, birth date, end date (until
// which the relative counts, a child's deduction say) and the benefit mark. Insert or "Добавить"
// adds a row, Delete or "Удалить" removes the current one, "Сохранить" writes all rows in one unit
// and closes; dates are typed as dd.mm.yyyy and may stay empty.
class TF_Family : public QDialog {
    Q_OBJECT
public:
    TF_Family(TDM& dm, int idn, const QString& name, QWidget* parent = nullptr);

    QTableWidget* grid() const { return m_grid; }
    void addRow();
    void removeRow();
    // False, after telling the clerk and selecting the cell, when a date cell holds no date.
    bool save();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    TDM& m_dm;
    int m_idn;
    QTableWidget* m_grid;

    void addRow(const passport::Relative& relative);
};
