#pragma once

#include "data/fb/query.h"

#include <QDateTime>
#include <QString>

#include <optional>

class TDM;
class UnitOfWork;

// One stored row by its key: the table and the condition with its bound values
// ("idn=? and god=? and mes=? and rabotodat=?").
struct RowKey {
    QString table;
    QString where;
    fb::Params params;
};

// The stored row a window opened. Its save reads the row again inside the unit that writes and
// compares: another workstation that saved the same row meanwhile would otherwise be overwritten
// without a word (the row has no version column; the whole row is its own marker).
struct StoredRow {
    std::optional<fb::Row> values; // none: there was no row
    bool operator==(const StoredRow& other) const { return values == other.values; }
};

// Through the scratch statement of browsing (what a window reads when it opens).
StoredRow readStoredRow(TDM& dm, const RowKey& key);
// Inside a unit of work, before it writes.
StoredRow readStoredRow(UnitOfWork& unit, const RowKey& key);

// The last write of a row as its log table holds it (columns DATA and COMP, the key's columns).
struct LastWrite {
    QDateTime time;
    QString workstation;
};
std::optional<LastWrite> readLastWrite(TDM& dm, const QString& logTable, const RowKey& key);

// "рабочее место <name>, <dd.mm.yyyy hh:mm:ss>", or that nobody is known when the log holds nothing.
QString describeLastWrite(const std::optional<LastWrite>& write);
