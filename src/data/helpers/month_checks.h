#pragma once

#include "core/session.h"
#include "data/TDM.h"

#include <QString>

// Whether a month's data of one table ("tabel", "zp_karta", "sdelno", "esn") is closed for
// editing: the OBJ_REVOKE row of that table, year, month and employer has IS_REVOKE 1. A month
// without a row is open. The pay windows disable saving when it is closed.
bool IsMonthClosed(TDM& dm, const QString& table, int year, int month, int employer = session().CurrOrg);

// The same, read inside a unit of work through the unit's own transaction. A window's check when
// it opens is only a hint: another workstation may close the month while the window is open, so
// every write reads the closing again inside the unit that writes.
bool IsMonthClosed(UnitOfWork& unit, const QString& table, int year, int month, int employer);

// The month of one table that a write goes into.
struct ClosableMonth {
    QString table; // "tabel", "zp_karta", "sdelno" or "esn"
    int year = 0;
    int month = 0;
    int employer = 0;
};

// What became of a write into a month that may be closed.
enum class MonthWrite {
    Written,
    MonthClosed, // nothing was written and nothing was shown: the caller says it
    Failed,      // rolled back; the failure was shown and logged
};

// Runs `write` as one unit of work unless the month is closed, as read first inside that unit. A
// failure to read the closing fails the unit like any other statement.
MonthWrite writeUnlessClosed(TDM& dm, const ClosableMonth& month, const TDM::Work& write,
                             const QString& failureText = kRollbackMessage);

// Whether a bonus type for sick leave (its name contains "б/л") is still valid in the month.
bool HasSickBonusType(TDM& dm, int month, int year);
