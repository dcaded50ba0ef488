#pragma once

#include "data/fb/value.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The columns of the employer grid of the employer dialog (table RABOTODAT) and the checks a
// row passes before it is saved. Plain values; the SQL is in employer_store.h.

struct EmployerColumn {
    QString field;
    QString title;
    bool required;
    bool integer;
    int maxLength; // of a text column; 0 for integers
};

// The grid's columns, in order; IDN first.
const QList<EmployerColumn>& employerColumns();

// What is wrong with a row typed into the grid (texts in column order), as the message to show;
// nothing when it may be saved. A new employer must take the number after the largest one: the
// employer number is its place in the list ordered by IDN, so the numbers run 1, 2, 3 …
// without gaps.
std::optional<QString> employerRowProblem(const QStringList& texts, bool isNew, int largestIdn);

// The values to store: texts trimmed, integers converted, empty fields NULL.
fb::Params employerRowValues(const QStringList& texts);
