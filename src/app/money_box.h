#pragma once

#include "core/money.h"

#include <QString>

class QLineEdit;
class QWidget;

// Amounts leave the program in numeric columns of 13 characters with two decimals (the pension
// fund's and the tax inspection's files, "N 13,2"): ten digits before the point. A box takes no
// more, so nothing typed is lost on the way out.
inline constexpr int kAmountIntegerDigits = 10;

// The entry boxes of amounts that the pay windows share: right-aligned, at most
// kAmountIntegerDigits digits (leading zeros count) with one point or comma and at most two
// decimals, an optional minus. A box is wide enough to show the longest amount it accepts, so
// nothing typed is ever out of sight. An empty box is 0.
QLineEdit* moneyBox(QWidget* owner, const QString& name);
// The same, read-only and out of the tab order (totals and year-to-date figures).
QLineEdit* shownMoneyBox(QWidget* owner, const QString& name);

// The amount of a box; empty or unreadable text is 0.
Money boxAmount(const QLineEdit* box);
// Shows an amount with two decimals.
void showAmount(QLineEdit* box, Money amount);
