#pragma once

#include "core/money.h"

#include <QString>

#include <ostream>

// Readable Qt values in GoogleTest failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
inline void PrintTo(const Money& money, std::ostream* os) { *os << money.toString(4).toStdString(); }
