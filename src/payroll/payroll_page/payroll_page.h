#pragma once

#include "personnel/TF_Pers.h"
#include "personnel/employee_store.h"

#include <QObject>
#include <QPointer>

#include <optional>

class PageHost;
class QAbstractItemView;

// The payroll clerk's page "З/п персонала": the keys of its employee list DBGrid1 (Enter opens
// the month's social-tax card, F5 the sick-leave basis, F6 changes the accounting group, F9 to
// F11 ask about printing) and the buttons of its tool bar. Attaches once to the page the main
// window built; a role that removed the page gets nothing.
void attachPayrollPage(PageHost& host);

// The employee the card of the personnel office would correct, prepared as the personnel page
// prepares it before opening the card: the card's mode and the person's data of the working year.
struct EmployeeContext {
    int idn = 0;
    TF_Pers::Mode mode = TF_Pers::Mode::Correcting;
    NewEmployee person;
};

// What attachPayrollPage installs, owned by the main window. Every handler acts on the current
// row of the employee list (Personal).
class PayrollPage : public QObject {
    Q_OBJECT
public:
    explicit PayrollPage(PageHost& host);

    // Keys of the list.
    void enterPressed();          // Enter
    void openSickLeaveBasis();    // F5
    void changeAccountingGroup(); // F6
    void askIndividualCard();     // F9
    void askCertificate();        // F10
    void askCertificatesOfAll();  // F11

    // The employee context Enter prepared last; nothing before the first, or when the user had
    // no right to change personnel data.
    const std::optional<EmployeeContext>& employeeContext() const { return m_context; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    QPointer<QAbstractItemView> m_grid;
    std::optional<EmployeeContext> m_context;

    void attachToolBar(QWidget* page);
    int currentIdn() const; // IDN of the list's row, 0 when there is none
    // "2-НДФЛ" and "1-НДФЛ": asked first; the forms belong to the statutory reports, which
    // register them by name.
    void printIncomeTaxForm(const QString& form, const QString& question);
    // Opens the window another subsystem registered under that name for the current employee,
    // or says it is not ready yet.
    void openRegistered(const QString& window);
    void prepareEmployeeContext(int idn);
    void openSocialTaxCard(int idn);
};
