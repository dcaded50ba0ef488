#pragma once

#include <QString>

#include <optional>
#include <vector>

class TDM;

// The brigades of an employer (SPR_BRIG): IDN unique over all employers, NOMER within one.
// Brigades are added and renamed, never deleted: employees' BRIGADA columns refer to them.
namespace piecework {

struct BrigadeRow {
    int idn = 0;
    int nomer = 0;
    QString naim;
};

std::vector<BrigadeRow> employerBrigadeList(TDM& dm, int employer);
// The new brigade's IDN (largest over all employers + 1) with the employer's next number, both
// read in the inserting unit; nullopt when the unit failed (said and logged) or the name is empty.
std::optional<int> addBrigade(TDM& dm, int employer, const QString& name);
bool renameBrigade(TDM& dm, int employer, int idn, const QString& name);
// The name of a brigade of the employer; empty when it has none of that IDN.
QString brigadeName(TDM& dm, int employer, int idn);

} // namespace piecework
