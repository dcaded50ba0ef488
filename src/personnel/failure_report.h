#pragma once

#include <QString>

#include <exception>

// What a clerk is told when a database call fails: what failed, in words, and at most the
// database's own reason (a trigger's refusal, a lock held by another workstation). The statement
// never shows; it goes to the error log for whoever mends the fault.
QString failureText(const QString& what, const std::exception& error);

// For a failed read outside a unit of work (a unit logs its own failures): writes the statement
// and the error to the error log, then tells the clerk failureText.
void reportFailure(const QString& what, const std::exception& error);
