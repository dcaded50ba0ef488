#pragma once

#include "personnel/TF_Pers.h"

#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class PageHost;
class QAbstractItemView;
class QLabel;

// The personnel office's work on the main window: the page "Отдел кадров" (its help line, the
// choice of what Enter opens, the detail panel and the keys of its list), the page "переводы",
// the page "Нарушители труд. дисц." and the personnel items of the employees' pop-up menu.
// Attaches to the pages the main window built; pages a role removed are left alone.
void attachPersonnelPages(PageHost& host);

// What attachPersonnelPages installs, owned by the main window. The handlers act on the current
// row of the personnel list (Kadry) or, for the transfers page and the pop-up menu, of the
// employee list (Personal).
class PersonnelPages : public QObject {
    Q_OBJECT
public:
    explicit PersonnelPages(PageHost& host);

    // Chooses a brigade of the employer for F7: its IDN, or nothing. Tests replace it.
    std::function<std::optional<int>()> chooseBrigade;

    // Keys of the personnel list.
    void openCard(TF_Pers::Mode mode); // Insert, F3, Enter in the mode "ФИО, ИНН.."
    void enterPressed(Qt::KeyboardModifiers modifiers);
    void openPassport(Qt::KeyboardModifiers modifiers); // F4
    void openPassportWindow();
    void carryIntoNextYear();                           // F5
    void askInnApplication();                           // F6
    void assignBrigade();                               // F7
    void declareStandardPeriod();                       // F8
    void copyAddressToTaxRecord();                      // F9
    // Insert or Enter on the transfers page.
    void openTransfers();
    // The pop-up menu of the employee lists.
    void searchByInn();
    void removeFromYear();
    void lockAfterDismissal(bool lock);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    PageHost& m_host;
    // The role's layout may remove the pages these live on.
    QPointer<QAbstractItemView> m_kadryGrid;
    QPointer<QAbstractItemView> m_transfersGrid;
    QPointer<QLabel> m_placeOfBirth;
    QPointer<QLabel> m_passport;
    QPointer<QLabel> m_address;

    void extendPersonnelPage(QWidget* page);
    void extendOffencesPage(QWidget* page);
    void attachPopup();
    void pageShown(QWidget* page);
    void showDetails();

    int currentKadry() const;    // IDN of the personnel list's row, 0 when there is none
    int currentPersonal() const; // IDN of the employee list's row, 0 when there is none
    QString personalName() const;
    // The office's operations are for the users "Admin" and "Kadry": others are told so, or
    // (for the silent ones) nothing happens.
    static bool isOfficeUser();
    bool officeMayChange() const;
    bool refreshAfterWork() const;
};
