#pragma once

#include "core/money.h"

#include <QDate>
#include <QString>

#include <vector>

class TDM;

// The read of the 2003 DBF file: the people of the year's register GNI<year>_<employer> whom the
// employer's own person table of those years (PERSONAL<employer>) counts in the year and has not
// marked "X" for the report.
namespace ndfl {

struct Register2003Row {
    int nref = 0;
    QString inn, famfl, udlichn, adrmzh, doxodvid, doxodmes, vuchet;
    int statusfl = 0, kodudl = 0;
    QDate daterojd, datedok;
    Money sgdsumm, oblsumm, nioblsumm, nuoblsumm, vozvimns, zachsum, dolgnp, dolgna, vziskimns, doximysh;
};

// In running-number order; empty when the year has no register or no such flags for the employer.
std::vector<Register2003Row> readRegister2003(TDM& dm, int year, int employer);

} // namespace ndfl
