#pragma once

#include "admin/messages/active_users_store.h"
#include "admin/messages/message_station.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class Registry;
class TDM;

// This workstation among the others: who it is (settings key Net: MessagePort, StationName,
// StationAddress), its listener and its ACTIVE_USER row, and sending to workstations by name.
class WorkstationMessages : public QObject {
    Q_OBJECT
public:
    // `dm`: the program's data module at the moment of asking (null while not connected).
    explicit WorkstationMessages(std::function<TDM*()> dm, QObject* parent = nullptr);

    // The name and address this program goes by: the settings, else the computer's name and its
    // first network address (127.0.0.1 when it has none), and the message port.
    static Workstation configuredSelf(const Registry& registry, quint16 port);
    static quint16 configuredPort(const Registry& registry);

    // Listens on the configured port (once) and puts this workstation's row into ACTIVE_USER.
    // Returns why not, empty when done. A workstation that cannot listen registers no row: the
    // others would be sending into nothing.
    QString goOnline();
    QString goOnline(const Registry& registry); // with the settings of that file
    // Removes the row again (nothing when it was never added). Never throws.
    void goOffline();
    const Workstation& self() const { return m_self; }
    bool online() const { return m_online; }
    // Why the last goOnline() left this workstation off line (empty after success).
    QString offlineReason() const { return m_offlineReason; }

    // One recipient's outcome: `failure` empty when the message was delivered.
    struct Delivery {
        QString name;
        QString failure;
    };
    // Sends `text` to each named workstation, in order, each looked up in ACTIVE_USER.
    std::vector<Delivery> sendTo(const QStringList& names, const QString& text) const;

    MessageStation& station() { return m_station; }

private:
    QString registerSelf(const Registry& registry);

    std::function<TDM*()> m_dm;
    MessageStation m_station;
    Workstation m_self;
    bool m_online = false;
    QString m_offlineReason = QStringLiteral("нет соединения с базой");
};

// The report shown to the sender: one line per recipient, "доставлено" or the failure.
QString deliveryReport(const std::vector<WorkstationMessages::Delivery>& deliveries);
