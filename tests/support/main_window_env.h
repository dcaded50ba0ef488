#pragma once

#include "app/TF_Main.h"
#include "test_env.h"

#include <memory>

// The main window of a signed-in user, connected to a database of its own in a fresh home: the
// working year 2012, employer 1 chosen (its year view made), the given role, scripted dialogs.
// The connection is made by connect(), so that a test may first change the settings.
class MainWindowEnv {
public:
    enum class Data { Demo, Created }; // the small demo enterprise, or a created empty database

    explicit MainWindowEnv(Data data, int role = 2);
    ~MainWindowEnv();

    // Connects as the menu "Соединиться" does; false with the messages shown when it fails.
    bool connect();

    TF_Main& window() { return *m_window; }
    TDM& dm() { return *m_window->dm(); }
    ScriptedDialogs& dialogs() { return m_dialogs; }
    TempHome& home() { return m_home; }
    int role = 2;

private:
    TempHome m_home;
    ScriptedDialogs m_dialogs;
    Dialogs* m_previous;
    std::unique_ptr<TF_Main> m_window;
};
