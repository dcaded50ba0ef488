#pragma once

#include <QString>

class BrowseQuery;
class QWidget;
class TDM;

// What a subsystem's page of the main window may use: the data module, the two shared employee
// queries and their refreshes, the pages themselves and the status bar. The main window
// implements it; each subsystem attaches its keys, buttons and windows to its own pages through
// it, without knowing the main window's class.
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
};
