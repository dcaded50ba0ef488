#pragma once

#include "app/browse_query.h"
#include "app/page_host.h"
#include "data/TDM.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QPair>
#include <QPointer>

#include <functional>
#include <memory>

class QAbstractButton;
class QAction;
class QLabel;
class QMenu;
class QTabWidget;
class QTableView;
class QToolBar;
class Registry;

// The main window: menus, the eighteen working pages, the status bar and the month tool bar.
// It lives for the whole run, owns the data module once connected and every other window.
class TF_Main : public QMainWindow, public PageHost {
    Q_OBJECT
public:
    // The eighteen pages, in their order.
    static const QStringList& pageNames();

    // `writeDefaults`: the program was started with "/reestr".
    explicit TF_Main(bool writeDefaults = false, QWidget* parent = nullptr);
    // False when the settings could not be written or read (the program ends; the user was told).
    bool startedOk() const { return m_startedOk; }
    ~TF_Main() override;

    // The employer and sign-in dialogs the connection runs; tests replace them.
    // Each returns false when the program must end.
    std::function<bool()> chooseEmployer;
    std::function<bool()> signIn;
    // Ends the program (a failed sign-in, no role); tests replace it.
    std::function<void()> quitProgram;

    // Status bar panel 0…4.
    void setPanel(int index, const QString& text) override;
    QString panel(int index) const override;

    TDM* dm() override { return m_dm.get(); }
    BrowseQuery& Personal() override { return *m_personal; }
    BrowseQuery& Kadry() override { return *m_kadry; }
    QTabWidget* pages() { return m_pages; }
    QWidget* page(const QString& name) const override; // null when absent (or removed for the role)
    QWidget* hostWindow() override { return this; }
    QAction* menuAction(const QString& caption) const override;
    QToolBar* monthBar() { return m_monthBar; }

    // "Сервер" → "соединиться": connects, upgrades, runs the employer and sign-in dialogs and
    // fills the employee grid. Returns whether it succeeded.
    bool connectToServer();
    // "Сервер" → "Сменить Базу".
    void changeDatabase();
    void RefreshPersonal() override;
    void RefreshKadry() override;
    // The year's pension contributions of the current employee: kind 1 insurance part, 2 funded.
    // Throws fb::DbError when the read fails.
    double PensionYearSums(int kind);
    // "Выход" of the main menu.
    void exitProgram();
    // Gives the window the pages of a role in their order (the pages of a role signed in before
    // are taken out, a page taken out comes back when a role keeps it), shows the month tool
    // bar, sets the caption and the menus and buttons the role may not use.
    void applyRoleLayout(int role);
    // A year item of "Период" and a month button of the tool bar.
    void chooseYear(int year);
    void chooseMonth(int month);

protected:
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    std::unique_ptr<TDM> m_dm;
    BrowseQuery* m_personal;
    BrowseQuery* m_kadry;
    QTabWidget* m_pages = nullptr;
    QLabel* m_panels[5] = {};
    QToolBar* m_monthBar = nullptr;
    QLabel* m_currGod = nullptr;
    QHash<QString, QAction*> m_actions;
    QMenu* m_employeePopup = nullptr;
    QMenu* m_personnelPopup = nullptr;
    bool m_startedOk = true;
    // Every page in the page order, whether on the page control or taken out for the role
    // signed in (then without a parent, out of reach of the window's controls).
    QList<QPair<QString, QPointer<QWidget>>> m_pageOrder;
    // The buttons the role layout disabled, enabled again when another role signs in.
    QList<QPointer<QAbstractButton>> m_roleDisabled;
    QString m_kladrPath; // the classifier database, opened when first needed

    void buildMenus();
    void buildPages();
    void buildStatusBar();
    void buildEsnTotalsPage(QWidget* page);
    void showPeriodTotals(QWidget* page, const QString& entry);
    void buildMonthBar();
    void connectPeriodCommands();
    QTableView* addGrid(QWidget* page, const QString& name, BrowseQuery* query, QMenu* popup);
    QAction* addItem(QMenu* menu, const QString& caption, std::function<void()> handler = {}, bool enabled = true);

    void showAbout();
    void showHelp();
    void showPensionSums();
    void prepareReportsMenu(QMenu* menu);

    QString personalSqlForCurrentPage() const;
    // The page in front changed: a brigade filter holds on the piece-work page only.
    void pageChanged();
    bool onPieceworkPage() const;
    // Status panel 0: the working month once one is chosen, else the connection state.
    void showWorkingMonth();
    // The installation kind of the database connected (SPR_UNIVER row 11).
    void readInstallKind();
    QString kadrySql() const;

    // What the window shows when the current row of Personal or Kadry changes.
    void showEmployee();
    void showPersonnel();
    // A display whose read failed clears its fields and says so in status panel 2 until a
    // display succeeds again.
    void clearDisplay(QWidget* page, const QString& pageName);
    void displayFailed(QWidget* page, const QString& pageName, const fb::DbError& error);
    void displayShown(const QString& pageName, bool ofKadry);
    bool m_displayFailed = false;
    QString m_hintBeforeFailure;
};
