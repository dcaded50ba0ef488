/*
 * Keeps the ACTIVE_USER table of workstations on line. Rows are registered and removed inside
 * units of work, names are listed, and an address is looked up by name or a name by address.
 * Addresses are joined as or split from "host:port".
 */
#include "admin/messages/active_users_store.h"

#include "data/TDM.h"

void registerWorkstation(TDM& dm, const Workstation& self) {
    dm.runUnitOrThrow([&](UnitOfWork& unit) {
        // Any row with the same name is deleted before the insert, so registering twice leaves one
        // row for that name.
        unit.exec(QStringLiteral("delete from ACTIVE_USER where NAME=?"), {self.name});
        unit.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values (?, ?)"), {self.address, self.name});
    });
}

void unregisterWorkstation(TDM& dm, const Workstation& self) {
    dm.runUnitOrThrow([&](UnitOfWork& unit) {
        // Both the name and the address must match, so a row re-registered under the same name at
        // another address stays.
        unit.exec(QStringLiteral("delete from ACTIVE_USER where NAME=? and IP=?"), {self.name, self.address});
    });
}

QStringList workstationNames(TDM& dm) {
    QStringList names;
    const fb::Table table = dm.Temp.fetchAll(QStringLiteral("select * from active_user"));
    // The name is the second column of "select *", so the table's column order matters; shorter
    // rows are skipped.
    for (const fb::Row& row : table.rows)
        if (row.size() > 1)
            names << row[1].toString().trimmed();
    return names;
}

QString workstationAddress(TDM& dm, const QString& name) {
    const fb::Value ip = dm.Temp.scalar(QStringLiteral("select ip from active_user where name=?"), {name.trimmed()});
    dm.Temp.close();
    return ip.isNull() ? QString() : ip.toString().trimmed();
}

QString workstationAt(TDM& dm, const QString& address) {
    // A message may arrive while a window is reading through Temp (in a modal dialog's event
    // loop): the look-up runs on a statement of its own.
    const fb::Value name = dm.scalarKept(QStringLiteral("select name from active_user where ip=?"), {address});
    return name.isNull() ? QString() : name.toString().trimmed();
}

QString joinAddress(const QString& host, quint16 port) { return host + u':' + QString::number(port); }

bool splitAddress(const QString& address, QString* host, quint16* port) {
    const qsizetype colon = address.lastIndexOf(u':');
    // The split is at the last colon, so "pc1:5000" gives "pc1" and 5000. No colon, a leading
    // colon, port 0 or a port above 65535 fail, and the outputs are then left untouched.
    if (colon <= 0)
        return false;
    bool ok = false;
    const uint number = address.mid(colon + 1).toUInt(&ok);
    if (!ok || number == 0 || number > 65535)
        return false;
    *host = address.left(colon);
    *port = static_cast<quint16>(number);
    return true;
}
