#pragma once

#include <QString>

#include <functional>

class PageHost;
class TDM;

// Lets go of a database file of the embedded engine while gbak works on it, and takes it again.
// The embedded engine gives a file to one process at a time; a server database ("host:path") is
// shared, so nothing is closed for it. The main database is opened again (by resume() or at the
// latest when the pause ends) and the two employee lists are refreshed on their rows; the
// classifier database is opened again by whoever needs it next.
class MainConnectionPause {
public:
    enum Which { Main, Classifier };
    MainConnectionPause(PageHost& host, Which which, const QString& database);
    ~MainConnectionPause();

    // Opens the main database again, at `path` when given (a restored file), runs `prepare` on it
    // (a restored file is brought to this version and gets its year view) and refreshes the lists;
    // true when it is open. Says why in a message box when it cannot.
    bool resume(const QString& path = {}, const std::function<void(TDM&)>& prepare = {});

private:
    PageHost& m_host;
    QString m_path;
    bool m_closed = false;
};
