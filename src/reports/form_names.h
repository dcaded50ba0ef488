#pragma once

#include <QString>

// Pieces of the names under which forms are saved. A form's name says what it holds, so that no
// two forms of different content share a file; names are built from data (people, articles,
// brigades), so they are cleaned before they become a file name.

// Path separators and control characters become "_": a name never leaves its folder.
QString safeFileName(QString name);

// " работодатель N": every form of one employer's data carries its number.
QString employerPart(int employer);

// A person's form of a month: "<fio> (№<idn>)_<year>_<month> работодатель N", the key keeping
// namesakes apart, the employer one person's forms at two employers.
QString personMonthName(const QString& fio, int idn, int year, int month, int employer);
