/*
 * Reads one stored row, or the newest log entry for a key, through the data module's Temp query or
 * a unit of work. It also formats a log entry for a message.
 */
#include "data/helpers/stored_row.h"

#include "data/TDM.h"

namespace {

// The key's where clause is written into the text, and its values travel as the key's bound
// parameters.
QString rowSql(const RowKey& key) { return QStringLiteral("select * from ") + key.table + QStringLiteral(" where ") + key.where; }

StoredRow fromTable(const fb::Table& table) {
    StoredRow row;
    // No matching row leaves the values empty; when more than one row matches, only the first is
    // kept.
    if (!table.rows.empty())
        row.values = table.rows.front();
    return row;
}

} // namespace

StoredRow readStoredRow(TDM& dm, const RowKey& key) {
    const StoredRow row = fromTable(dm.Temp.fetchAll(rowSql(key), key.params));
    dm.Temp.close();
    return row;
}

StoredRow readStoredRow(UnitOfWork& unit, const RowKey& key) { return fromTable(unit.select(rowSql(key), key.params)); }

std::optional<LastWrite> readLastWrite(TDM& dm, const QString& logTable, const RowKey& key) {
    // Ordering by DATA descending with first 1 picks the newest log entry for the key.
    const fb::Table table = dm.Temp.fetchAll(QStringLiteral("select first 1 data, comp from ") + logTable +
                                                 QStringLiteral(" where ") + key.where +
                                                 QStringLiteral(" order by data desc"),
                                             key.params);
    dm.Temp.close();
    if (table.rows.empty())
        return std::nullopt;
    return LastWrite{table.rows.front().at(0).toDateTime(), table.rows.front().at(1).toString().trimmed()};
}

QString describeLastWrite(const std::optional<LastWrite>& write) {
    if (!write)
        return QStringLiteral("рабочее место неизвестно");
    // A log row with an empty workstation shows "?" in place of its name.
    return QStringLiteral("рабочее место %1, %2")
        .arg(write->workstation.isEmpty() ? QStringLiteral("?") : write->workstation,
             write->time.toString(QStringLiteral("dd.MM.yyyy hh:mm:ss")));
}
