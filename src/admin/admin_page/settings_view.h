#pragma once

#include <QString>

class Registry;
class TDM;

// What the entries of the page "Настройки" show (read only; choosing one changes nothing).
// "Реестр": every setting of the registry file as "Key\Value = text", secrets left out (the
// database password and the password hashes). "проба": the connection and this workstation's
// place among the workstations on line.
QString registryText(const Registry& registry);
struct ConnectionFacts {
    QString database;
    bool onServer = false;
    QString station, stationAddress;
    bool online = false;
    QString offlineReason;
};
QString connectionText(const ConnectionFacts& facts);
