#pragma once

#include <QDate>
#include <QString>

#include <vector>

class TDM;
class UnitOfWork;

// The relatives of a person (FAMILY: IDN, NUM, FIO, TYP, DATE_ROJ, DATE_END, IS_LGOT).
namespace passport {

struct Relative {
    QString name;         // FIO
    QString kind;         // TYP: "СЫН", "ДОЧЬ", "ЖЕНА" …
    QDate born;           // null: not known
    QDate until;          // DATE_END; null: no end
    bool benefit = false; // IS_LGOT "1": the relative gives a right to a deduction
};

// In the order of their numbers.
std::vector<Relative> readRelatives(TDM& dm, int idn);
// Replaces the person's rows by `relatives`, numbered 1, 2 … in the order given; rows without a
// name are left out.
void saveRelatives(UnitOfWork& unit, int idn, const std::vector<Relative>& relatives);

} // namespace passport
