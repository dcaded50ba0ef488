#pragma once

#include "filing/pfr/pfr_export.h"

#include <QObject>
#include <QPointer>

class PageHost;
class QCheckBox;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

// The tab "Отчет в ПФР": the reporting year, the period, the whole-year switch, the four formats
// and the button that writes the report into the export folder of the settings.
void attachPfrExport(PageHost& host);

class PfrTab : public QObject {
    Q_OBJECT
public:
    explicit PfrTab(PageHost& host, QWidget* page);

    // The request the controls make (the export folder of the settings, the session's employer).
    pfr::PfrExportRequest request() const;
    // "Экспорт -> С:\1\*.dbf".
    void ExportPFRClick();

private:
    PageHost& m_host;
    QPointer<QWidget> m_page;
    QSpinBox* m_year = nullptr;
    QComboBox* m_period = nullptr;
    QCheckBox* m_isYear = nullptr;
    QRadioButton *m_rb4 = nullptr, *m_rb5 = nullptr, *m_rb64 = nullptr, *m_rb2014 = nullptr;
    bool m_yearChosen = false; // the clerk set the year: showing the tab no longer follows the session

    pfr::Format format() const;
    void followWorkingYear();
    // The button names the export folder of the settings as they are now.
    void showFolder();
    QPushButton* m_button = nullptr;
};
