#pragma once

#include "app/grid_model.h"
#include "personnel/staj/period_store.h"

#include <QDialog>

class DateBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class TDM;

// The work periods of one employee in the session's working year and employer: the list
// `DBGrid1` and, under it, the edit panel that Add and Change open. Add, Change and Delete are the
// personnel office's (users "Admin" and "Kadry"). A period is saved only with both dates and a
// start not after its end. Any change of a field, typed or picked from a calendar, enables saving.
class TF_Staj : public QDialog {
    Q_OBJECT
public:
    // `reportingPeriod` is the personnel page's choice ("1 полугодие" …): where a new period ends.
    TF_Staj(TDM& dm, int idn, const QString& reportingPeriod, QWidget* parent = nullptr);

    void addPeriod();    // Btn_Ins
    void changePeriod(); // Btn_Change
    void deletePeriod(); // Btn_Delete
    bool savePeriod();   // Btn_Save_Staj: whether the period was written
    void cancelEdit();   // Btn_Cancel
    void saveAndClose(); // Btn_OK "Сохранить и выйти": a pending edit of the panel is saved first

    const fb::Table& periods() const { return m_model.table(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    enum class Editing { None, Adding, Changing };

    TDM& m_dm;
    const staj::PeriodScope m_scope;
    const QString m_reportingPeriod;
    Editing m_editing = Editing::None;
    int m_editedNumber = 0;

    GridModel m_model;
    QTableView* m_grid;
    QWidget* m_panel;
    DateBox* m_begin;
    DateBox* m_end;
    QLineEdit *m_terr, *m_its, *m_kolDays, *m_itsMes, *m_itsDays, *m_visOsn, *m_visHour, *m_visMin;
    QComboBox *m_osob, *m_deti, *m_kod, *m_podr, *m_prof;
    QPushButton *m_save, *m_ok, *m_change;

    void reload();
    bool mayChange() const;
    int currentRow() const;
    void openPanel(Editing editing, const staj::WorkPeriod& period, const QString& saveCaption);
    void closePanel();
    staj::WorkPeriod typedPeriod() const;
    void fillFields(const staj::WorkPeriod& period);
    // Leaving fields.
    void endLeft();
    void specialConditionsLeft();
    void workingDaysLeft();
    void askToSave();
};
