/*
 * Encodes and parses the message and the reply of the workstation protocol. parseMessage and
 * parseReply take everything received so far and return NeedMore until a whole unit is present, so
 * callers append bytes and call again. Both return Bad for input that exceeds fixed limits, which
 * bounds the buffers. refusedReply keeps reasons short enough to fit parseReply's 256-byte line.
 */
#include "admin/messages/message_wire.h"

#include <QList>

#include <stdexcept>

namespace wire {

namespace {
// The header's first field must equal this exactly.
const QByteArray kMagic = QByteArrayLiteral("VELTRON-MESSAGE");
}

QByteArray encodeMessage(quint16 senderPort, const QString& text) {
    const QByteArray body = text.toUtf8();
    // The limit is in bytes, not characters. For example, 3000 Cyrillic letters encode to 6000
    // bytes and pass, while 5000 letters encode to 10000 bytes and throw.
    if (body.size() > kMaxTextBytes)
        throw std::invalid_argument("message too long");
    // For example, port 5757 with the text "Hi" gives the magic, " 5757 2", a newline and "Hi".
    return kMagic + ' ' + QByteArray::number(senderPort) + ' ' + QByteArray::number(body.size()) + '\n' + body;
}

Parse parseMessage(const QByteArray& received, Incoming& out, QString* error) {
    const auto bad = [error](const char* why) {
        if (error)
            *error = QString::fromLatin1(why);
        return Parse::Bad;
    };
    const qsizetype end = received.indexOf('\n');
    if (end < 0)
        return received.size() > kMaxHeaderBytes ? bad("malformed") : Parse::NeedMore;
    if (end > kMaxHeaderBytes)
        return bad("malformed");
    const QList<QByteArray> parts = received.left(end).split(' ');
    if (parts.size() != 3 || parts[0] != kMagic)
        return bad("malformed");
    bool portOk = false;
    bool lengthOk = false;
    const uint port = parts[1].toUInt(&portOk);
    const int length = parts[2].toInt(&lengthOk);
    // Port 0 is refused: a sender that is not listening would encode it, and no reply could be
    // routed back to its row.
    if (!portOk || port == 0 || port > 65535 || !lengthOk || length < 0)
        return bad("malformed");
    if (length > kMaxTextBytes)
        return bad("too long");
    const QByteArray body = received.mid(end + 1);
    // A body shorter than declared waits for more bytes. Extra bytes beyond the declared length
    // reject the message rather than being trimmed.
    if (body.size() < length)
        return Parse::NeedMore;
    if (body.size() > length)
        return bad("malformed");
    out.senderPort = static_cast<quint16>(port);
    out.text = QString::fromUtf8(body);
    return Parse::Done;
}

QByteArray acceptedReply() { return QByteArrayLiteral("OK\n"); }

namespace {
// The most bytes of a refusal's reason; the sender's buffer for the reply holds 256.
constexpr qsizetype kMaxReasonBytes = 200;
// What a refusal says when it gives no reason: an empty one would read as no refusal at all.
const QString kNoReason = QStringLiteral("refused");
} // namespace

QByteArray refusedReply(const QString& reason) {
    // simplified turns newlines and runs of blanks into single spaces, so a reason cannot break
    // the one-line reply.
    QString text = reason.simplified();
    if (text.isEmpty())
        text = kNoReason;
    // Cut on a character, never inside one: a cut UTF-8 sequence would reach the clerk as noise.
    QByteArray line = text.toUtf8();
    while (line.size() > kMaxReasonBytes) {
        // Characters are dropped from the end until the UTF-8 form fits in 200 bytes. A trailing
        // low surrogate takes its high surrogate with it, so no half pair is encoded.
        text.chop(text.size() >= 2 && text.at(text.size() - 1).isLowSurrogate() ? 2 : 1);
        line = text.toUtf8();
    }
    return QByteArrayLiteral("ERR ") + line + '\n';
}

Parse parseReply(const QByteArray& received, QString* error) {
    const qsizetype end = received.indexOf('\n');
    if (end < 0)
        return received.size() > 256 ? Parse::Bad : Parse::NeedMore;
    const QByteArray line = received.left(end);
    if (line == "OK") {
        error->clear();
        return Parse::Done;
    }
    if (line == "ERR" || line.startsWith("ERR ")) {
        // For a bare "ERR", mid(4) is empty, so the reason becomes kNoReason.
        const QString reason = QString::fromUtf8(line.mid(4)).trimmed();
        *error = reason.isEmpty() ? kNoReason : reason;
        return Parse::Done;
    }
    *error = QStringLiteral("malformed reply");
    return Parse::Bad;
}

} // namespace wire
