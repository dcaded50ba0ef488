#pragma once

#include <QString>

// Object names assembled from the program's own values (PERSONAL_2012_3, ESN2004_1_1, RAB3) are
// written into SQL text, so they are checked to be plain identifiers first.
// Throws fb::DbError for anything else.
QString checkedName(const QString& name);
