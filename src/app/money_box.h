#pragma once

#include "core/money.h"

#include <QString>

class QLineEdit;
class QWidget;

// The entry boxes of amounts that the pay windows share: right-aligned, digits with one point or
// comma and at most two decimals, an optional minus. An empty box is 0.
QLineEdit* moneyBox(QWidget* owner, const QString& name);
// The same, read-only and out of the tab order (totals and year-to-date figures).
QLineEdit* shownMoneyBox(QWidget* owner, const QString& name);

// The amount of a box; empty or unreadable text is 0.
Money boxAmount(const QLineEdit* box);
// Shows an amount with two decimals.
void showAmount(QLineEdit* box, Money amount);
