// Messages between workstations: the wire format, and two workstations on loopback sharing one
// database (each with its own connection, listener and settings), as two programs of an office.
#include "admin/messages/active_users_store.h"
#include "admin/messages/message_station.h"
#include "admin/messages/message_wire.h"
#include "admin/messages/workstation_messages.h"
#include "core/registry.h"
#include "support/cli_run.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

// A port nobody listens on at the moment of asking.
quint16 freePort() {
    // Listening on port 0 lets the system pick an unused port; the probe server closes when it
    // goes out of scope on return, so the port is free only at the moment of asking and could be
    // taken again before a station binds it.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Sockets and signals advance only while events are processed, so the loop spins the event loop in
// 20 ms slices until the predicate holds or ms run out; on timeout it returns silently, and the
// assertion that follows reports the failure.
void waitFor(const std::function<bool()>& done, int ms = 3000) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// A workstation of the test: its own settings file, connection and listener.
struct Station {
    // The settings file is named after the station and lives in the database's home. Without a
    // given connection, the station opens its own one to the same database, so two stations behave
    // as separate programs; own keeps it alive for the station's lifetime. A passed connection
    // stays owned by the caller, and own stays null.
    Station(TestDb& db, const QString& name, TDM* ownDm = nullptr) : registry(db.home().file(name + QStringLiteral(".ini"))) {
        if (!ownDm) {
            own = std::make_unique<TDM>();
            own->openMain(db.path(), testCredentials());
            ownDm = own.get();
        }
        dm = ownDm;
        // Name, loopback address and a fresh port go into the Net section before goOnline reads
        // them; a fixed port would collide between the two stations of a test.
        registry.write(reg::Net, QStringLiteral("StationName"), name);
        registry.write(reg::Net, QStringLiteral("StationAddress"), QStringLiteral("127.0.0.1"));
        registry.write(reg::Net, QStringLiteral("MessagePort"), freePort());
        // The getter returns dm at the time it is called, so it always yields this station's
        // connection, whether owned or borrowed.
        messages = std::make_unique<WorkstationMessages>([this] { return dm; });
        // Each received message is stored as "sender|text", the form every inbox assertion
        // compares against.
        QObject::connect(&messages->station(), &MessageStation::received,
                         [this](const QString& sender, const QString& text) { inbox << sender + u'|' + text; });
    }
    QString goOnline() { return messages->goOnline(registry); }

    Registry registry;
    std::unique_ptr<TDM> own;
    TDM* dm = nullptr;
    std::unique_ptr<WorkstationMessages> messages;
    QStringList inbox;
};

// The rows are ordered by NAME then IP, so tests can check them by index.
fb::Table activeUsers(TDM& dm) {
    return dm.Temp.fetchAll(QStringLiteral("select NAME, IP from ACTIVE_USER order by NAME, IP"));
}

// Cyrillic, markup and a line break must come back unchanged, with the sender's port.
TEST(MessageWire, RoundTripsAndRefusesWhatIsNotAMessage) {
    const QString text = QStringLiteral("Зайдите в кадры <b>сегодня</b>\nдо 17:00");
    wire::Incoming in;
    ASSERT_EQ(wire::parseMessage(wire::encodeMessage(5757, text), in), wire::Parse::Done);
    EXPECT_EQ(in.senderPort, 5757);
    EXPECT_EQ(in.text, text);

    const QByteArray whole = wire::encodeMessage(5757, text);
    // Both a short prefix and a message one byte short of its announced length ask for more input
    // rather than being refused, so a reader can wait for the rest.
    EXPECT_EQ(wire::parseMessage(whole.left(10), in), wire::Parse::NeedMore);
    EXPECT_EQ(wire::parseMessage(whole.left(whole.size() - 1), in), wire::Parse::NeedMore);

    // From the cases, a header reads "VELTRON-MESSAGE <port> <length>" followed by a line end and
    // the text. Port 0 and 70000 lie outside 1..65535. A length of -1 is refused, and so are bytes
    // beyond the announced length. A length of kMaxTextBytes+1 is refused from the header alone.
    // kMaxHeaderBytes+1 bytes with no line end are refused instead of waiting forever.
    struct Case {
        const char* what;
        QByteArray received;
    } bad[] = {
        {"another protocol", "GET / HTTP/1.0\n"},
        {"port zero", "VELTRON-MESSAGE 0 1\nx"},
        {"port out of range", "VELTRON-MESSAGE 70000 1\nx"},
        {"negative length", "VELTRON-MESSAGE 5757 -1\n"},
        {"more than announced", "VELTRON-MESSAGE 5757 1\nxy"},
        {"over the cap", "VELTRON-MESSAGE 5757 " + QByteArray::number(wire::kMaxTextBytes + 1) + "\n"},
        {"no line end within the header", QByteArray(wire::kMaxHeaderBytes + 1, 'A')},
    };
    for (const Case& c : bad)
        EXPECT_EQ(wire::parseMessage(c.received, in), wire::Parse::Bad) << c.what;

    // 'x' is one UTF-8 byte, so kMaxTextBytes+1 characters are one byte over the cap and throw,
    // while exactly kMaxTextBytes is accepted.
    EXPECT_THROW(wire::encodeMessage(5757, QString(wire::kMaxTextBytes + 1, u'x')), std::invalid_argument);
    EXPECT_NO_THROW(wire::encodeMessage(5757, QString(wire::kMaxTextBytes, u'x')));
}

TEST(MessageWire, EveryRefusalReadsAsARefusal) {
    QString error;
    ASSERT_EQ(wire::parseReply(wire::acceptedReply(), &error), wire::Parse::Done);
    EXPECT_TRUE(error.isEmpty());
    // A refusal without a reason, sent by us or by another program, must not read as acceptance;
    // a long reason is cut on a character, not inside its UTF-8 bytes.
    const QString longReason = QString(99, u'я') + QStringLiteral("😀 и ещё");
    // Each reply must parse as Done with this reason. An empty reason, blanks only, and a foreign
    // "ERR\n" or "ERR \n" all read as "refused". Each 'я' takes 2 UTF-8 bytes: 99 of them are 198
    // bytes, and the 4-byte emoji would reach 202, over the 200-byte cap. The cut therefore keeps
    // only the 99 letters.
    struct Case {
        const char* what;
        QByteArray reply;
        QString reason;
    } cases[] = {
        {"a reason", wire::refusedReply(QStringLiteral("unknown sender 10.0.0.5:5757")),
         QStringLiteral("unknown sender 10.0.0.5:5757")},
        {"an empty reason", wire::refusedReply(QString()), QStringLiteral("refused")},
        {"only blanks", wire::refusedReply(QStringLiteral(" \n ")), QStringLiteral("refused")},
        {"another program's bare ERR", "ERR\n", QStringLiteral("refused")},
        {"another program's ERR and a blank", "ERR \n", QStringLiteral("refused")},
        {"a long reason", wire::refusedReply(longReason), QString(99, u'я')},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(wire::parseReply(c.reply, &error), wire::Parse::Done) << c.what;
        EXPECT_EQ(error, c.reason) << c.what;
    }
    // The reply is at most the 4-byte "ERR " prefix, 200 bytes of reason and the line end.
    EXPECT_LE(wire::refusedReply(longReason).size(), 4 + 200 + 1);
}

TEST(Workstations, MessageArrivesWithTheSenderNamedByActiveUser) {
    TestDb db;
    Station kadry(db, QStringLiteral("КАДРЫ"));
    Station buh(db, QStringLiteral("БУХГАЛТЕРИЯ"));
    ASSERT_EQ(kadry.goOnline(), QString());
    ASSERT_EQ(buh.goOnline(), QString());

    // The text pretends another sender and carries markup: it is delivered as it is, and the
    // sender is the one the database knows for the sending address.
    const QString text = QStringLiteral("Сообщение от: ДИРЕКТОР:\r\n<b>зайдите</b>");
    // Blanks around the recipient's name are trimmed, and the outcome carries the trimmed name.
    const auto deliveries = kadry.messages->sendTo({QStringLiteral("  БУХГАЛТЕРИЯ ")}, text);
    ASSERT_EQ(deliveries.size(), 1u);
    EXPECT_EQ(deliveries[0].name, QStringLiteral("БУХГАЛТЕРИЯ"));
    EXPECT_EQ(deliveries[0].failure, QString());
    waitFor([&] { return !buh.inbox.isEmpty(); });
    // The receiver names the sender from the database row for the sending address. The forged
    // "Сообщение от: ДИРЕКТОР" prefix and the markup arrive untouched inside the text.
    EXPECT_EQ(buh.inbox, QStringList{QStringLiteral("КАДРЫ|") + text});
    EXPECT_TRUE(kadry.inbox.isEmpty());
    // The shown text puts the known sender's name on its own first line, ended by "\r\n".
    EXPECT_EQ(receivedMessageText(QStringLiteral("КАДРЫ"), QStringLiteral("текст")),
              QStringLiteral("Сообщение от: КАДРЫ:\r\nтекст"));

    // And back.
    const auto back = buh.messages->sendTo({QStringLiteral("КАДРЫ")}, QStringLiteral("иду"));
    EXPECT_EQ(back[0].failure, QString());
    waitFor([&] { return !kadry.inbox.isEmpty(); });
    EXPECT_EQ(kadry.inbox, QStringList{QStringLiteral("БУХГАЛТЕРИЯ|иду")});
}

// Outcomes come back in the order of the recipients asked. A row whose port nobody listens on
// gives "нет связи…". A name with no row gives "нет в сети". Neither failure stops delivery to the
// others.
TEST(Workstations, EachRecipientGetsItsOwnOutcome) {
    TestDb db;
    Station kadry(db, QStringLiteral("КАДРЫ"));
    Station buh(db, QStringLiteral("БУХГАЛТЕРИЯ"));
    ASSERT_EQ(kadry.goOnline(), QString());
    ASSERT_EQ(buh.goOnline(), QString());
    // A workstation whose program ended without removing its row: nobody listens there.
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values (?, ?)"),
               {joinAddress(QStringLiteral("127.0.0.1"), freePort()), QStringLiteral("СКЛАД")});
    });

    const auto deliveries = kadry.messages->sendTo(
        {QStringLiteral("СКЛАД"), QStringLiteral("БУХГАЛТЕРИЯ"), QStringLiteral("ОХРАНА")}, QStringLiteral("обед"));
    ASSERT_EQ(deliveries.size(), 3u);
    EXPECT_TRUE(deliveries[0].failure.startsWith(QStringLiteral("нет связи"))) << deliveries[0].failure.toStdString();
    EXPECT_EQ(deliveries[1].failure, QString());
    EXPECT_EQ(deliveries[2].failure, QStringLiteral("нет в сети"));
    const QString report = deliveryReport(deliveries);
    EXPECT_TRUE(report.contains(QStringLiteral("БУХГАЛТЕРИЯ: доставлено")));
    EXPECT_TRUE(report.contains(QStringLiteral("ОХРАНА: нет в сети")));
    waitFor([&] { return !buh.inbox.isEmpty(); });
    EXPECT_EQ(buh.inbox, QStringList{QStringLiteral("КАДРЫ|обед")});

    // Too long a text is refused before anything is sent.
    const auto tooLong = kadry.messages->sendTo({QStringLiteral("БУХГАЛТЕРИЯ")}, QString(wire::kMaxTextBytes + 1, u'я'));
    EXPECT_FALSE(tooLong[0].failure.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(buh.inbox.size(), 1);
}

TEST(Workstations, AnUnregisteredSenderIsRefused) {
    TestDb db;
    Station buh(db, QStringLiteral("БУХГАЛТЕРИЯ"));
    ASSERT_EQ(buh.goOnline(), QString());
    // A program that listens but has no row of its own: the receiver cannot name it.
    MessageStation stranger([](const QString&) { return QString(); });
    ASSERT_TRUE(stranger.listen(freePort()));
    const QString address = workstationAddress(db.dm(), QStringLiteral("БУХГАЛТЕРИЯ"));
    const QString failure = stranger.send(address, QStringLiteral("я директор"));
    // The receiver finds no row for the sending address, so it answers with a refusal, and nothing
    // reaches its inbox.
    EXPECT_TRUE(failure.startsWith(QStringLiteral("отказ получателя"))) << failure.toStdString();
    QCoreApplication::processEvents();
    EXPECT_TRUE(buh.inbox.isEmpty());
}

TEST(Workstations, ConnectingReplacesAStaleRowAndLeavingRemovesOnlyItsOwn) {
    TestDb db;
    // Two stale rows of КАДРЫ on other ports and one row of СКЛАД exist before the station
    // connects.
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('10.0.0.9:5757', 'КАДРЫ')"));
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('10.0.0.9:5758', 'КАДРЫ')"));
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('10.0.0.7:5757', 'СКЛАД')"));
    });
    // The station borrows the test database's own connection instead of opening one.
    Station kadry(db, QStringLiteral("КАДРЫ"), &db.dm());
    ASSERT_EQ(kadry.goOnline(), QString());
    const QString mine = kadry.messages->self().address;
    EXPECT_EQ(mine, joinAddress(QStringLiteral("127.0.0.1"), kadry.messages->station().port()));
    fb::Table rows = activeUsers(db.dm());
    // After connecting, both stale КАДРЫ rows give way to one row with the station's own address,
    // and СКЛАД is kept; ordered by name, КАДРЫ comes first.
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral("КАДРЫ"));
    EXPECT_EQ(rows.rows[0][1].toString(), mine);
    EXPECT_EQ(workstationNames(db.dm()).size(), 2);

    // A newer program of the same workstation took the row: leaving keeps it.
    Station again(db, QStringLiteral("КАДРЫ"));
    ASSERT_EQ(again.goOnline(), QString());
    // The row no longer holds the first station's address, so going offline leaves it; only when
    // the second station leaves does it go, and СКЛАД alone remains.
    kadry.messages->goOffline();
    rows = activeUsers(db.dm());
    ASSERT_EQ(rows.rows.size(), 2u);
    EXPECT_EQ(rows.rows[0][1].toString(), again.messages->self().address);
    again.messages->goOffline();
    rows = activeUsers(db.dm());
    ASSERT_EQ(rows.rows.size(), 1u);
    EXPECT_EQ(rows.rows[0][0].toString(), QStringLiteral("СКЛАД"));
}

TEST(Workstations, ATakenPortLeavesTheWorkstationOffLine) {
    TestDb db;
    QTcpServer taken;
    // Listening on any address on a system-chosen port occupies that port for the station's
    // loopback bind.
    ASSERT_TRUE(taken.listen(QHostAddress::Any, 0));
    Station kadry(db, QStringLiteral("КАДРЫ"), &db.dm());
    kadry.registry.write(reg::Net, QStringLiteral("MessagePort"), taken.serverPort());
    // A failed bind yields an error text, leaves the station offline, and writes no ACTIVE_USER
    // row.
    EXPECT_FALSE(kadry.goOnline().isEmpty());
    EXPECT_FALSE(kadry.messages->online());
    EXPECT_TRUE(activeUsers(db.dm()).rows.empty());
}

TEST(Workstations, TheBatchListAgreesWithThePagesList) {
    TestDb db;
    // ' СКЛАД ' keeps its blanks in the database, so the command-line list and the library
    // functions are compared on the same raw names.
    db.dm().runUnitOrThrow([&](UnitOfWork& u) {
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('10.0.0.9:5757', 'КАДРЫ')"));
        u.exec(QStringLiteral("insert into ACTIVE_USER (IP, NAME) values ('10.0.0.7:5757', ' СКЛАД ')"));
    });
    // The "workstations" command prints one "name<TAB>address" line per workstation. The expected
    // lines are built from the same lookups the pages use, so both must agree in order and
    // content.
    const CliRun run = runCliWith({QStringLiteral("workstations"), QStringLiteral("--main"), db.path()});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    QStringList expected;
    for (const QString& name : workstationNames(db.dm()))
        expected << name + u'\t' + workstationAddress(db.dm(), name);
    EXPECT_EQ(run.out.split(u'\n', Qt::SkipEmptyParts), expected);
    EXPECT_EQ(expected.size(), 2);
}

TEST(Workstations, AddressesSplitAndJoin) {
    QString host;
    quint16 port = 0;
    ASSERT_TRUE(splitAddress(QStringLiteral("192.168.1.5:5757"), &host, &port));
    EXPECT_EQ(host, QStringLiteral("192.168.1.5"));
    EXPECT_EQ(port, 5757);
    // Rejected in turn: no port, an empty host, port 0, a port above 65535 and a non-numeric port.
    for (const char* bad : {"192.168.1.5", ":5757", "host:0", "host:70000", "host:x"})
        EXPECT_FALSE(splitAddress(QString::fromLatin1(bad), &host, &port)) << bad;
}

} // namespace
