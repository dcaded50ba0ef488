#pragma once

#include "filing/ndfl/ndfl_certificate.h"

#include <QObject>
#include <QPointer>

class PageHost;
class QLineEdit;

// The income-tax reports on the main window: the tab "Отчет в ГНИ" gets the receiving tax
// office's code and the button that exports to "Налогоплательщик ЮЛ" into the export folder of
// the settings; the window "2-НДФЛ" (the payroll page's button opens it for the current
// employee) saves his certificate in the forms folder and opens it; F9 in the grid of the tab
// "Форма 1-НДФЛ" asks "Распечатать Форму 1-НДФЛ?" and does the same with the tax card 1-НДФЛ.
void attachNdflReports(PageHost& host);

// The window name the payroll page opens.
inline constexpr const char* kCertificateWindow = "2-НДФЛ";
// The same for the employer's tax card of the employee ("1-НДФЛ" on the payroll page).
inline constexpr const char* kTaxCardWindow = "1-НДФЛ";

class NdflTab : public QObject {
    Q_OBJECT
public:
    NdflTab(PageHost& host, QWidget* page);

    // The button "Экспорт в \"Налогоплательщик ЮЛ\"".
    void Button2Click();

private:
    PageHost& m_host;
    QPointer<QWidget> m_page;
    QLineEdit* m_inspection = nullptr;
};

// F9 of the grid DBGrid12 on the tab "Форма 1-НДФЛ".
class NdflCardKeys : public QObject {
    Q_OBJECT
public:
    NdflCardKeys(PageHost& host, QWidget* grid);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
};

// The form of one employee for the session's year, month and employer, with its outcome shown
// through Dialogs; the saved form is opened. Returns the saved path, empty when none.
QString printCertificate(PageHost& host, int idn, ndfl::PersonForm form = ndfl::PersonForm::Certificate2);
