#pragma once

#include <QApplication>

// The program's application object. Every key, button, menu and timer handler runs inside
// notify(); an exception one of them lets out (a database error above all: a lost server
// connection can surface in any read) would otherwise end the program with the user's typing
// lost. Here it is written to the error log and said in a message box, and the program goes on.
class GuardedApplication : public QApplication {
public:
    GuardedApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

// What the guard says for an exception that reached the event loop (also written to the error
// log). Kept apart so that it can be read without a running event loop.
QString escapedFailureText(const std::exception& error);
