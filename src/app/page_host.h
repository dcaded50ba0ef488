#pragma once

#include <QHash>
#include <QString>

#include <functional>
#include <vector>

class BrowseQuery;
class QAction;
class QWidget;
class TDM;

// What a subsystem's page of the main window may use: the data module, the two shared employee
// queries and their refreshes, the pages themselves, the menu items and the status bar. The main
// window implements it; each subsystem attaches its keys, buttons and windows to its own pages
// through it, without knowing the main window's class, and the main window knows no subsystem.
class PageHost {
public:
    virtual ~PageHost() = default;

    virtual TDM* dm() = 0; // null before the first connection
    virtual BrowseQuery& Personal() = 0;
    virtual BrowseQuery& Kadry() = 0;
    virtual void RefreshPersonal() = 0;
    virtual void RefreshKadry() = 0;
    virtual QWidget* page(const QString& name) const = 0; // null when the role removed it
    virtual QWidget* hostWindow() = 0;
    virtual void setPanel(int index, const QString& text) = 0;
    virtual QString panel(int index) const = 0;
    // The main-menu item of that caption; null when there is none.
    virtual QAction* menuAction(const QString& caption) const = 0;

    // Windows that one subsystem opens for another, by name ("Табель" …): the owner registers an
    // opener taking the employee's IDN, a page of another subsystem opens it without including
    // the owner. False when no subsystem has registered that window.
    void registerWindow(const QString& name, std::function<void(int idn)> open) { m_windows[name] = std::move(open); }
    bool openWindow(const QString& name, int idn) const;

    // What the program attaches to every main window, in this order, before the role layout:
    // each subsystem's pages, keys and windows. The program's composition fills the list once
    // at start; the main window runs it when it is built.
    // What a subsystem does after every successful connection (the employer and role chosen) and
    // before the program lets go of the database (another database chosen, the main window
    // closing), while it is still open.
    void whenConnected(std::function<void()> hook) { m_connected.push_back(std::move(hook)); }
    void whenDisconnecting(std::function<void()> hook) { m_disconnecting.push_back(std::move(hook)); }

    using Attach = std::function<void(PageHost&)>;
    static void setAttachments(std::vector<Attach> attachments);
    void runAttachments();

protected:
    void runConnectedHooks();
    void runDisconnectingHooks();

private:
    QHash<QString, std::function<void(int)>> m_windows;
    std::vector<std::function<void()>> m_connected, m_disconnecting;
};
