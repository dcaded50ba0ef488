#pragma once

#include "payroll/bank/bonus_store.h"

#include <QDialog>

class QTableWidget;
class TDM;

// "Определение периодов действия и размеров  премиальных начислений": the bonus table in a grid
// with its navigator. A row is stored when it is posted ("Записать", or leaving an edited row);
// a "№ п/п" that another row has is refused and the row stays to be mended.
class TF_TablePrem : public QDialog {
    Q_OBJECT
public:
    TF_TablePrem(TDM& dm, QWidget* parent = nullptr);

    void reload();
    void insertRow();
    bool postRow(int row); // true when stored (or nothing to store)
    void deleteRow(int row);
    QTableWidget* grid() const { return m_grid; }

protected:
    void done(int result) override;

private:
    TDM& m_dm;
    QTableWidget* m_grid;
    bool m_loading = false;
    int m_editedRow = -1;

    bank::BonusGroup rowValues(int row, QString* problem) const;
};
