/*
 * Receives workstation messages over TCP and sends them. Each accepted socket gets a byte buffer
 * in m_pending. readFrom appends what arrives and parses the whole buffer again until the wire
 * parser reports a complete or a bad message. answer then writes the single reply, drops the
 * buffer and closes. A complete message is accepted only when the lookup names a sender for the
 * peer's IP plus the port the message declares, and only then is `received` emitted. send runs its
 * own event loop, so a message to a listener in the same process is still answered, and it ends on
 * the first of a reply, a socket error or the timeout.
 */
#include "admin/messages/message_station.h"

#include "admin/messages/active_users_store.h"
#include "admin/messages/message_wire.h"

#include <QEventLoop>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <stdexcept>

namespace {

// A peer that keeps a connection open without finishing its message is dropped after this long.
constexpr int kReceiveTimeoutMs = 10000;

// IPv4 peers may arrive as "::ffff:10.0.0.5" on a dual-stack listener; ACTIVE_USER keeps them
// in the plain form.
QString plainAddress(const QHostAddress& address) {
    bool isV4 = false;
    const quint32 v4 = address.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString() : address.toString();
}

} // namespace

QString receivedMessageText(const QString& sender, const QString& text) {
    // CR LF puts the text on its own line under the sender's name in the box.
    return QStringLiteral("Сообщение от: ") + sender + QStringLiteral(":\r\n") + text;
}

MessageStation::MessageStation(SenderLookup lookup, QObject* parent)
    : QObject(parent), m_lookup(std::move(lookup)), m_server(new QTcpServer(this)) {
    connect(m_server, &QTcpServer::newConnection, this, &MessageStation::accept);
}

MessageStation::~MessageStation() = default;

bool MessageStation::listen(quint16 port, QString* error) {
    if (m_server->listen(QHostAddress::Any, port))
        return true;
    if (error)
        *error = m_server->errorString();
    return false;
}

bool MessageStation::isListening() const { return m_server->isListening(); }

quint16 MessageStation::port() const { return m_server->serverPort(); }

void MessageStation::accept() {
    // One newConnection signal may stand for several queued connections, so all of them are
    // drained. Because the abort timer uses the socket as its context object, it is dropped when
    // the socket is destroyed first.
    while (QTcpSocket* socket = m_server->nextPendingConnection()) {
        m_pending.insert(socket, {});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_pending.remove(socket);
            socket->deleteLater();
        });
        QTimer::singleShot(kReceiveTimeoutMs, socket, [socket] { socket->abort(); });
    }
}

void MessageStation::readFrom(QTcpSocket* socket) {
    auto it = m_pending.find(socket);
    // A socket missing from m_pending has already been answered, so bytes it sends later are
    // ignored.
    if (it == m_pending.end())
        return;
    // The buffer cannot grow without bound: parseMessage returns Bad once more than
    // kMaxHeaderBytes arrive without a newline, or when the declared length exceeds kMaxTextBytes.
    it->append(socket->readAll());
    wire::Incoming message;
    QString error;
    switch (wire::parseMessage(*it, message, &error)) {
    case wire::Parse::NeedMore:
        return;
    case wire::Parse::Bad:
        answer(socket, wire::refusedReply(error));
        return;
    case wire::Parse::Done:
        break;
    }
    const QString from = joinAddress(plainAddress(socket->peerAddress()), message.senderPort);
    QString sender;
    // A lookup that throws, such as a failing database read, counts as an unknown sender. The peer
    // still gets a refusal and no exception leaves the slot.
    try {
        sender = m_lookup ? m_lookup(from) : QString();
    } catch (const std::exception&) {
        sender.clear();
    }
    if (sender.isEmpty()) {
        answer(socket, wire::refusedReply(QStringLiteral("unknown sender ") + from));
        return;
    }
    // The socket is answered and removed from m_pending before `received` is emitted.
    answer(socket, wire::acceptedReply());
    emit received(sender, message.text);
}

void MessageStation::answer(QTcpSocket* socket, const QByteArray& reply) {
    // Removing the buffer first makes readFrom ignore anything the peer sends after the reply.
    m_pending.remove(socket);
    socket->write(reply);
    socket->disconnectFromHost(); // after the reply has been written
}

QString MessageStation::send(const QString& address, const QString& text, int timeoutMs) const {
    QString host;
    quint16 port = 0;
    // A malformed address is reported without touching the network.
    if (!splitAddress(address, &host, &port))
        return QStringLiteral("неверный адрес ") + address;
    QByteArray payload;
    try {
        // The message carries this station's own listening port so that the receiver can find this
        // program's row. When not listening the port is 0, and the receiver refuses such a header
        // as malformed.
        payload = wire::encodeMessage(this->port(), text);
    } catch (const std::invalid_argument&) {
        return QStringLiteral("сообщение длиннее %1 байт").arg(wire::kMaxTextBytes);
    }

    // The receiver may be this very process (a test, or a message to oneself): wait in an event
    // loop, so that both ends keep running.
    QTcpSocket socket;
    QEventLoop loop;
    QByteArray reply;
    QString outcome;
    // Only the first outcome counts. A refusal followed by the peer closing must not be
    // overwritten by a "нет связи" failure.
    bool finished = false;
    const auto finish = [&](const QString& result) {
        if (finished)
            return;
        finished = true;
        outcome = result;
        loop.quit();
    };
    // The payload is written only once the connection is up.
    QObject::connect(&socket, &QTcpSocket::connected, &loop, [&] { socket.write(payload); });
    QObject::connect(&socket, &QTcpSocket::readyRead, &loop, [&] {
        reply += socket.readAll();
        QString refusal;
        switch (wire::parseReply(reply, &refusal)) {
        case wire::Parse::NeedMore:
            return;
        case wire::Parse::Done:
            // parseReply never gives an empty reason for a refusal, so an empty `refusal` here
            // means OK.
            finish(refusal.isEmpty() ? QString() : QStringLiteral("отказ получателя: ") + refusal);
            return;
        case wire::Parse::Bad:
            finish(QStringLiteral("непонятный ответ получателя"));
            return;
        }
    });
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, [&](QAbstractSocket::SocketError error) {
        // The receiver closes after its answer: read what it left before calling it a failure.
        if (error == QAbstractSocket::RemoteHostClosedError) {
            reply += socket.readAll();
            QString refusal;
            if (wire::parseReply(reply, &refusal) == wire::Parse::Done) {
                finish(refusal.isEmpty() ? QString() : QStringLiteral("отказ получателя: ") + refusal);
                return;
            }
        }
        // Any other error, or a close before a whole reply line arrived, reports the socket's own
        // error text.
        finish(QStringLiteral("нет связи: ") + socket.errorString());
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] { finish(QStringLiteral("нет ответа")); });
    // The single timeout covers connecting, writing and waiting for the reply together.
    timer.start(timeoutMs);
    socket.connectToHost(host, port);
    // connectToHost can fail at once and call finish before the loop starts. QEventLoop::quit has
    // no effect before exec, so exec would otherwise wait for the timer.
    if (!finished)
        loop.exec();
    // The socket is closed at once, whatever the outcome. The socket, loop and timer are locals,
    // so their connections end here.
    socket.abort();
    return outcome;
}
