#pragma once

#include <QHash>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

// One program's end of the workstation messages: it listens on the message port, takes each
// message whose sender it can name, answers, and tells `received`; and it sends a message to
// another workstation, waiting for that one's answer.
class MessageStation : public QObject {
    Q_OBJECT
public:
    // Who sent from an address ("host:port"): the name of its ACTIVE_USER row, empty when the
    // address has none (the message is then refused).
    using SenderLookup = std::function<QString(const QString& address)>;

    explicit MessageStation(SenderLookup lookup, QObject* parent = nullptr);
    ~MessageStation() override;

    // Listens on every address of this computer. False (with the reason) when the port is taken.
    bool listen(quint16 port, QString* error = nullptr);
    bool isListening() const;
    quint16 port() const;

    // Sends `text` to the workstation listening at `address` ("host:port") and waits, running
    // the event loop, until it answers or `timeoutMs` passes. Empty when it was accepted,
    // otherwise why not (unreachable, refused by the receiver, no answer in time).
    QString send(const QString& address, const QString& text, int timeoutMs = 5000) const;

signals:
    void received(const QString& sender, const QString& text);

private:
    SenderLookup m_lookup;
    QTcpServer* m_server;
    QHash<QTcpSocket*, QByteArray> m_pending;

    void accept();
    void readFrom(QTcpSocket* socket);
    void answer(QTcpSocket* socket, const QByteArray& reply);
};

// The text of the box a received message is shown in.
QString receivedMessageText(const QString& sender, const QString& text);
