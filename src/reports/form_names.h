#pragma once

#include <QString>

// Pieces of the names under which forms are saved. A form's name says what it holds, so that no
// two forms of different content share a file; names are built from data (people, articles,
// brigades), so they are cleaned before they become a file name.

// Path separators and control characters become "_": a name never leaves its folder.
QString safeFileName(QString name);

// " работодатель N": every form of one employer's data carries its number.
QString employerPart(int employer);
