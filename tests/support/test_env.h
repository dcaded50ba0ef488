#pragma once

#include "data/TDM.h"
#include "qt_printers.h"
#include "scripted_dialogs.h"

#include <QString>
#include <QTemporaryDir>

#include <memory>

// A fresh VELTRON_HOME for one test: settings, logs and databases go to a temporary folder
// that is removed afterwards. Restores the previous value on destruction.
class TempHome {
public:
    TempHome();
    ~TempHome();
    QString path() const { return m_dir.path(); }
    QString file(const QString& relative) const { return m_dir.path() + u'/' + relative; }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

// The credentials tests use: none needed for the embedded engine; ISC_USER/ISC_PASSWORD for a server.
fb::Credentials testCredentials();

// The network suite runs the same tests through a Firebird server: after this call every test
// database is opened as "<server>:<path>" (server as "host/port").
void useServerForDatabases(const QString& server);
bool usingServer();
// How a test opens the database file at `localPath`: the path itself, or through the server.
QString testDatabase(const QString& localPath);

// A main database created from the schema in a fresh home, opened in a data module, with
// scripted dialogs installed.
class TestDb {
public:
    TestDb();
    ~TestDb();

    TDM& dm() { return m_dm; }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    QString path() const { return m_path; }
    TempHome& home() { return m_home; }

private:
    TempHome m_home;
    ScriptedDialogs m_dialogs;
    Dialogs* m_previousDialogs;
    QString m_path;
    TDM m_dm;
};

// A small demo enterprise of 2012 (the synthetic enterprise of `veltron-cli demo`, 24 employees),
// made once per test program and copied to `targetPath` for each caller.
void copyDemoDatabase(const QString& targetPath);

// A created main database file (built once per test program, copied for each caller), so that
// tests do not pay for running the schema every time.
QString freshMainDatabase(const QString& targetPath);
