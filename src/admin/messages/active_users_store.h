#pragma once

#include <QString>
#include <QStringList>

class TDM;

// ACTIVE_USER: one row per running program, NAME the workstation's name and IP the address its
// message listener answers on ("192.168.1.5:5757"). A program adds its row when it connects and
// removes it when it closes; a row left by a program that ended without closing is replaced when
// that workstation connects again.
struct Workstation {
    QString name;
    QString address; // host:port
};

// Replaces the rows of this workstation's name by one row, in one unit. Throws fb::DbError.
void registerWorkstation(TDM& dm, const Workstation& self);
// Removes this program's own row (name and address both match, so that a newer program of the
// same workstation keeps its row). Throws fb::DbError.
void unregisterWorkstation(TDM& dm, const Workstation& self);

// The names the message page lists: the second column of every row, blanks trimmed, in the
// order of the rows.
QStringList workstationNames(TDM& dm);
// The address of the workstation of that name; empty when it is not on line.
QString workstationAddress(TDM& dm, const QString& name);
// The name of the workstation registered at `address`; empty when none is.
QString workstationAt(TDM& dm, const QString& address);

// "host:port" and back; false when the text is not of that form.
QString joinAddress(const QString& host, quint16 port);
bool splitAddress(const QString& address, QString* host, quint16* port);
