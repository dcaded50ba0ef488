#pragma once

#include "core/session.h"

#include <QString>

class TDM;

// Whether a month's data of one table ("tabel", "zp_karta", "sdelno", "esn") is closed for
// editing: the OBJ_REVOKE row of that table, year, month and employer has IS_REVOKE 1. A month
// without a row is open. The pay windows disable saving when it is closed.
bool IsMonthClosed(TDM& dm, const QString& table, int year, int month, int employer = session().CurrOrg);

// Whether a bonus type for sick leave (its name contains "б/л") is still valid in the month.
bool HasSickBonusType(TDM& dm, int month, int year);
