#pragma once

#include <QDialog>

class QComboBox;
class QPushButton;
class QTableWidget;
class QWidget;
class TDM;

// The employer dialog: the employers' short names in `Org`; " Выбор" makes the chosen one the
// session's employer (and rebuilds its per-year view); the administrator can correct the
// employers' details in a grid over RABOTODAT. The dialog never ends the program itself: when
// the employer list cannot be read it closes and says so through mustQuit().
class TF_Org : public QDialog {
    Q_OBJECT
public:
    explicit TF_Org(TDM& dm, QWidget* parent = nullptr);

    bool mustQuit() const { return m_mustQuit; }

    // " Выбор", " Корректировать реквизиты", " Закончить".
    void choose();
    void startEditing();
    void finishEditing();

signals:
    // The chosen employer's short name, for status panel 1.
    void employerChosen(const QString& shortName);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TDM& m_dm;
    QComboBox* m_org;
    QPushButton* m_choose;
    QPushButton* m_edit;
    QWidget* m_panel;
    QTableWidget* m_grid;
    bool m_mustQuit = false;

    // The grid works as a data-aware one: a changed row is saved when the cursor leaves it (or
    // the editing ends), and stays current until it passes the checks.
    int m_largestIdn = 0;
    int m_pendingRow = -1;
    bool m_pendingIsNew = false;
    bool m_loading = false;

    bool loadList();
    void reloadGrid();
    void appendRow();
    void commitOpenEditor(); // a cell being typed into hands its text to the row
    bool postPending();
    void cancelPending();
    void rowLeft(int row, int column, int previousRow, int previousColumn);
};
