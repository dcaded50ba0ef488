#pragma once

#include "core/money.h"

#include <QList>
#include <QString>
#include <QStringList>

// Whom a statutory export leaves out of its files, and why: every export lists each person it
// does not carry, so that nothing is missing from a filing without the clerk being told. The
// windows show the list after their totals; the batch commands print it and end with status 1
// when someone's data must be mended.
namespace filing {

struct LeftOut {
    int idn = 0;
    QString name; // "Иванова Анна Петровна"
    QString reason;
    // Whether the employee's data need mending (a number, a passport, an address, a value too
    // wide); not so for one left out by the report's own rule (no pay in the period).
    bool toMend = true;
    Money income; // what the person had in the report's scope and the files do not carry
};

bool anyToMend(const QList<LeftOut>& list);
Money incomeOf(const QList<LeftOut>& list);

// "Не вошли в отчет (N):" and a line "name - reason" for each; empty for an empty list.
QString leftOutText(const QList<LeftOut>& list);
// The batch commands' lines: "left out: name (IDN n): reason".
QStringList leftOutLines(const QList<LeftOut>& list);

} // namespace filing
