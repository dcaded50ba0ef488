#pragma once

#include "data/fb/query.h"

#include <QString>

// The text an incremental search looks for after a key: a Cyrillic letter (a code above 191 in
// the Windows Cyrillic code page, А … я) is appended; Space and Backspace ('\b') clear the text;
// any other key leaves it.
QString searchTextAfterKey(const QString& text, QChar key);

// The row searches of the main grids, over the rows a grid shows. Each returns the row to move to.

// Incremental search (the articles grid by NAIM, the employee grids by FAM): the first row
// whose `column` starts with `text`, ignoring case. A text that is empty after trimming goes to
// the first row; a text that matches no row, or an unknown column, stays at `current`.
int findPrefixRow(const fb::Table& table, const QString& column, const QString& text, int current);

// LocateEmployee: the first row whose `column` (IDN) equals `key`; `current` when there is none.
int findKeyRow(const fb::Table& table, const QString& column, qint64 key, int current);
