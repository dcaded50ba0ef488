#pragma once

#include <QByteArray>
#include <QString>

// The format of a message between workstations on the wire. A sender writes one header line and
// the text; the receiver answers one line and closes:
//
//   VELTRON-MESSAGE <sender's listening port> <length of the text in bytes>\n<text, UTF-8>
//   OK\n                 the message was accepted and is shown
//   ERR <reason>\n       it was refused (unknown sender, too long, malformed)
//
// The port lets the receiver find the sender's row of ACTIVE_USER among several programs of one
// computer; the sender's name always comes from that row, never from the message. The text is
// shown as plain text and never interpreted.
namespace wire {

inline constexpr int kMaxTextBytes = 8192; // a message that does not fit is refused, not cut
inline constexpr int kMaxHeaderBytes = 64;

// Throws std::invalid_argument for a text longer than kMaxTextBytes in UTF-8.
QByteArray encodeMessage(quint16 senderPort, const QString& text);

struct Incoming {
    quint16 senderPort = 0;
    QString text;
};

enum class Parse { NeedMore, Done, Bad };
// Reads what has arrived so far. Bad also for a text over the cap (the reason in `error`), so that
// the receiver never buffers more than kMaxHeaderBytes + kMaxTextBytes.
Parse parseMessage(const QByteArray& received, Incoming& out, QString* error = nullptr);

QByteArray acceptedReply();
// One line, the reason cut to 200 bytes on a character; a refusal without a reason says "refused".
QByteArray refusedReply(const QString& reason);
// The receiver's answer: empty `error` when accepted, the reason (never empty) when refused;
// NeedMore until the whole line is there.
Parse parseReply(const QByteArray& received, QString* error);

} // namespace wire
