// Messages between workstations as they arrive from the network: parseMessage on any bytes.
#include "admin/messages/message_wire.h"
#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray received = fuzz::bytes(data, size);
    wire::Incoming in;
    QString error;
    const wire::Parse parse = wire::parseMessage(received, in, &error);

    // Any reason, refused: the reply is one line that reads back as a refusal, never as acceptance.
    const QString reason = fuzz::typed(data, size);
    const QByteArray reply = wire::refusedReply(reason);
    QString replyError;
    FUZZ_CHECK(reply.count('\n') == 1 && reply.endsWith('\n') && reply.size() <= 256, "reply line of " + reason);
    FUZZ_CHECK(wire::parseReply(reply, &replyError) == wire::Parse::Done && !replyError.isEmpty(),
               "a refusal reads as acceptance: " + reason);
    FUZZ_CHECK(QString::fromUtf8(reply).toUtf8() == reply, "a reason cut inside a character: " + reason);
    // Whatever another program answers is read as a reply or refused, never taken for more.
    const wire::Parse answered = wire::parseReply(received, &replyError);
    if (answered == wire::Parse::NeedMore)
        FUZZ_CHECK(received.size() <= 256, "waits for a reply past 256 bytes");

    // The receiver buffers until Done or Bad: it must never wait for more than one message holds.
    if (parse == wire::Parse::NeedMore)
        FUZZ_CHECK(received.size() <= wire::kMaxHeaderBytes + 1 + wire::kMaxTextBytes, "waits past the cap");
    if (parse == wire::Parse::Bad)
        FUZZ_CHECK(!error.isEmpty(), "refused without a reason");
    if (parse != wire::Parse::Done)
        return 0;

    FUZZ_CHECK(in.senderPort != 0, "port 0 accepted");
    // A message arriving in pieces is never refused before it is complete.
    for (qsizetype cut = 0; cut < received.size(); cut += 1 + received.size() / 16) {
        wire::Incoming part;
        FUZZ_CHECK(wire::parseMessage(received.left(cut), part) == wire::Parse::NeedMore,
                   QStringLiteral("a prefix of %1 bytes refused").arg(cut));
    }
    // What was read, sent again, reads back the same.
    const QByteArray body = in.text.toUtf8();
    if (body.size() <= wire::kMaxTextBytes) {
        wire::Incoming again;
        FUZZ_CHECK(wire::parseMessage(wire::encodeMessage(in.senderPort, in.text), again) == wire::Parse::Done &&
                       again.senderPort == in.senderPort && again.text == in.text,
                   "an encoded message reads back as another");
    }

    return 0;
}
