#pragma once

#include "app/grid_model.h"

#include <QObject>
#include <QPointer>

class PageHost;
class QAbstractItemView;
class QWidget;

// Where the work history meets the main window: the window "Стаж" (TF_Staj, what the personnel
// page's Enter opens in the mode "Стаж") and the two pages of the periods before 2002, "ПФР -
// стаж до 2002 г." (the certificates' periods of the personnel list's employee) and
// "\"Конвертация\"-стаж" (the conversion periods, with the presets, renumbering, the count of
// employees done and the export of the conversion files in the period grid's pop-up menu).
void attachWorkHistory(PageHost& host);

class WorkHistoryPages : public QObject {
    Q_OBJECT
public:
    explicit WorkHistoryPages(PageHost& host);

    void openPeriods(int idn); // the window "Стаж"
    // The conversion page's pop-up menu.
    void addPresets(int which); // 0, 1: one of the two periods; 2: both
    void renumber();
    void countCompleted();
    void exportFiles();
    // Delete in a period grid.
    void deleteOldPeriod();
    void deleteConversionPeriod();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    QPointer<QWidget> m_oldPage, m_conversionPage;
    QPointer<QAbstractItemView> m_oldGrid, m_conversionGrid;
    GridModel m_old, m_conversion;

    void bindOldPage(QWidget* page);
    void bindConversionPage(QWidget* page);
    void showPeriods(); // of the personnel list's employee, on the page shown
    int currentKadry() const;
    int currentRow(QAbstractItemView* grid) const;
};
