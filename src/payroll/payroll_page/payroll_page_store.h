#pragma once

#include <QString>

class TDM;

// The SQL of the payroll page.

// Stores the employee's accounting group (PERSONAL.GR_BUH) in a unit of work of its own. On
// failure the unit is rolled back, the rollback message shown and the statement logged; returns
// whether it committed.
bool writeAccountingGroup(TDM& dm, int idn, const QString& group);
