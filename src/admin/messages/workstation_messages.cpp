/*
 * Joins the message station to the ACTIVE_USER rows and the Net settings. The sender lookup and
 * every database step ask the dm callback for the current data module and fall back to no result
 * when none is open. goOnline starts listening first and writes a row only after listening
 * succeeds, keeping the outcome in m_offlineReason. goOffline removes the row only after a
 * successful goOnline. sendTo resolves each name to an address and sends to each in turn, waiting
 * for every answer.
 */
#include "admin/messages/workstation_messages.h"

#include "core/machine.h"
#include "core/registry.h"
#include "core/settings_defaults.h"
#include "data/TDM.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace {

QString firstNetworkAddress() {
    // Returns the first non-loopback IPv4 address in the order Qt lists them. IPv6 addresses are
    // skipped, so the row holds the plain IPv4 form that plainAddress produces on the receiving
    // side.
    for (const QHostAddress& address : QNetworkInterface::allAddresses())
        if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback())
            return address.toString();
    return QStringLiteral("127.0.0.1");
}

} // namespace

WorkstationMessages::WorkstationMessages(std::function<TDM*()> dm, QObject* parent)
    : QObject(parent), m_dm(std::move(dm)), m_station([this](const QString& address) -> QString {
          TDM* dm = m_dm();
          // Without an open database every lookup is empty, so every incoming message is refused.
          return dm && dm->Database.isOpen() ? workstationAt(*dm, address) : QString();
      }) {}

quint16 WorkstationMessages::configuredPort(const Registry& registry) {
    bool ok = false;
    const uint port = registry.readString(reg::Net, QStringLiteral("MessagePort")).toUInt(&ok);
    // Text that is not a number, 0, or above 65535 falls back to the default. For example, "70000"
    // gives defaults::MessagePort.
    return ok && port > 0 && port <= 65535 ? static_cast<quint16>(port) : defaults::MessagePort;
}

Workstation WorkstationMessages::configuredSelf(const Registry& registry, quint16 port) {
    Workstation self;
    self.name = registry.readString(reg::Net, QStringLiteral("StationName")).trimmed();
    if (self.name.isEmpty())
        self.name = ComputerName();
    QString host = registry.readString(reg::Net, QStringLiteral("StationAddress")).trimmed();
    if (host.isEmpty())
        host = firstNetworkAddress();
    self.address = joinAddress(host, port);
    return self;
}

QString WorkstationMessages::goOnline() { return goOnline(Registry()); }

QString WorkstationMessages::goOnline(const Registry& registry) {
    m_offlineReason = registerSelf(registry);
    return m_offlineReason;
}

QString WorkstationMessages::registerSelf(const Registry& registry) {
    TDM* dm = m_dm();
    if (!dm || !dm->Database.isOpen())
        return QStringLiteral("нет соединения с базой");
    const quint16 port = configuredPort(registry);
    // Listening starts only once. A later goOnline keeps the bound port even if the setting
    // changed meanwhile.
    if (!m_station.isListening()) {
        QString error;
        if (!m_station.listen(port, &error))
            return QStringLiteral("порт %1 занят: %2").arg(port).arg(error);
    }
    // The row records the port the listener actually holds, which can differ from configuredPort
    // after a setting change.
    m_self = configuredSelf(registry, m_station.port());
    try {
        registerWorkstation(*dm, m_self);
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    // m_online is set only after the row exists, so goOffline never deletes a row this program did
    // not write.
    m_online = true;
    return {};
}

void WorkstationMessages::goOffline() {
    if (!m_online)
        return;
    // The flag is cleared first, so a repeated call does nothing even when the removal below fails
    // or is skipped.
    m_online = false;
    TDM* dm = m_dm();
    if (!dm || !dm->Database.isOpen())
        return;
    try {
        unregisterWorkstation(*dm, m_self);
    } catch (const std::exception&) {
        // The row stays; this workstation's next start replaces it.
    }
}

std::vector<WorkstationMessages::Delivery> WorkstationMessages::sendTo(const QStringList& names,
                                                                       const QString& text) const {
    std::vector<Delivery> deliveries;
    TDM* dm = m_dm();
    for (const QString& entry : names) {
        // The name is trimmed once and used both for the lookup and in the report.
        Delivery delivery{entry.trimmed(), {}};
        QString address;
        try {
            // A closed database leaves the address empty, and the recipient is then reported as
            // off line.
            address = dm && dm->Database.isOpen() ? workstationAddress(*dm, delivery.name) : QString();
        } catch (const std::exception& error) {
            delivery.failure = QString::fromUtf8(error.what());
        }
        if (delivery.failure.isEmpty()) {
            if (address.isEmpty())
                delivery.failure = QStringLiteral("нет в сети");
            else
                delivery.failure = m_station.send(address, text);
        }
        deliveries.push_back(delivery);
    }
    return deliveries;
}

// For example, one delivered and one unknown recipient give "A: доставлено" and "B: нет в сети"
// joined by CR LF.
QString deliveryReport(const std::vector<WorkstationMessages::Delivery>& deliveries) {
    QStringList lines;
    for (const auto& d : deliveries)
        lines << d.name + QStringLiteral(": ") + (d.failure.isEmpty() ? QStringLiteral("доставлено") : d.failure);
    return lines.join(QStringLiteral("\r\n"));
}
