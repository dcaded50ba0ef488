#pragma once

#include <QString>

#include <vector>

class TDM;

// One numbered statement of the schema and reference-data upgrade. The database remembers the
// number of the last statement applied (SPR_UNIVER, IDN 10, VAL).
struct UpgradeRow {
    int ver = 0; // strictly increasing down the list
    QString txt; // one SQL statement
    bool isCommit = true;
    QString descr; // label of the group of rows
};

// The statements this program knows, in order from 180.
std::vector<UpgradeRow> upgradeList();

// What one upgrade did: the stored version before and after, and how many rows failed (each
// reported and logged already).
struct UpgradeOutcome {
    int from = 0;
    int to = 0;
    int failed = 0;
};

// Brings the database up to the last statement of the list: every row after the stored version
// runs in a unit of work of its own together with the version update. A failed row is reported
// and logged and the next one is tried; a stored version that is not in the list applies
// nothing. Throws std::runtime_error when the stored version is not a whole number, which ends
// the connection attempt.
UpgradeOutcome runSchemaUpgrade(TDM& dm);

// The same over a given list (the connection uses upgradeList()).
UpgradeOutcome applyUpgradeList(TDM& dm, const std::vector<UpgradeRow>& list);

// The stored version; throws std::runtime_error when it is missing or not a whole number.
int storedSchemaVersion(TDM& dm);
