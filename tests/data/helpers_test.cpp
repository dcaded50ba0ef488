// The shared helpers: SQL literals, calendar, texts and code pages, grid searches, the month
// checks and brigade list over a database, file copy and download.
#include "data/sql_names.h"
#include "data/TDM.h"
#include "data/helpers/brigade_list.h"
#include "data/helpers/calendar.h"
#include "data/helpers/files.h"
#include "data/helpers/grid_search.h"
#include "core/machine.h"
#include "data/helpers/month_checks.h"
#include "data/helpers/sql_literals.h"
#include "core/text.h"
#include "data/schema.h"
#include "data/year_view.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// SqlDate writes the dialect-1 literal with its double quotes: a two-digit day, a three-letter
// English month and a four-digit year. SqlDateTime appends hours and minutes and drops the
// seconds, so 09:07:45 becomes 09:07.
TEST(SqlLiteralsTest, DatesAndNumbers) {
    EXPECT_EQ(SqlDate(QDate(2010, 2, 1)), QStringLiteral("\"01-FEB-2010\""));
    EXPECT_EQ(SqlDate(QDate(2012, 3, 5)), QStringLiteral("\"05-MAR-2012\""));
    EXPECT_EQ(SqlDate(QDate(2016, 12, 31)), QStringLiteral("\"31-DEC-2016\""));
    EXPECT_EQ(SqlDateTime(QDateTime(QDate(2012, 3, 5), QTime(9, 7, 45))),
              QStringLiteral("\"05-MAR-2012 09:07\""));
    EXPECT_EQ(SqlDateTime(QDateTime(QDate(2012, 11, 30), QTime(23, 59))),
              QStringLiteral("\"30-NOV-2012 23:59\""));
    // An invalid QDate must throw rather than turn into some literal date.
    EXPECT_THROW(SqlDate(QDate()), std::invalid_argument) << "a missing date must not become some date";

    // DecimalPoint turns only the first comma into a point ("1,2,3" keeps its second comma) and
    // leaves a point as it is. An empty text gives "0.00".
    EXPECT_EQ(DecimalPoint(QStringLiteral("1234,50")), QStringLiteral("1234.50"));
    EXPECT_EQ(DecimalPoint(QStringLiteral("1,2,3")), QStringLiteral("1.2,3"));
    EXPECT_EQ(DecimalPoint(QStringLiteral("12.5")), QStringLiteral("12.5"));
    EXPECT_EQ(DecimalPoint(QString()), QStringLiteral("0.00"));
}

// Each case is month, year, fallback and expected days. Leap years follow the Gregorian rule (2100
// has 28 days, 2000 has 29). Months outside 1 to 12 return the fallback unchanged: 13 gives 7, 0
// gives 5 and -1 gives 3.
TEST(CalendarTest, DaysInMonth) {
    struct Case {
        int month, year, fallback, days;
    };
    const Case cases[] = {
        {2, 2004, 0, 29}, // Gregorian: 2004 was a leap year
        {2, 2012, 0, 29},  {2, 2013, 0, 28}, {2, 2100, 0, 28}, {2, 2000, 0, 29},
        {2, 2028, 0, 29},  {1, 2012, 0, 31}, {4, 2012, 0, 30}, {9, 2015, 0, 30},
        {12, 2015, 0, 31}, {13, 2012, 7, 7}, {0, 2012, 5, 5},  {-1, 2012, 3, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DaysInMonth(c.month, c.year, c.fallback), c.days) << c.month << "/" << c.year;
}

// FieldOf counts fields from 1. An n out of range, an empty separator or an empty text each give
// an empty string, and the empty piece between two adjacent separators still counts as a field
// ("a;;c" field 3 is "c").
TEST(TextTest, FieldOfCountCharColumnName) {
    struct Field {
        const char* text;
        const char* separator;
        int n;
        const char* piece;
    };
    const Field fields[] = {
        {"a;b;c", ";", 1, "a"}, {"a;b;c", ";", 2, "b"},         {"a;b;c", ";", 3, "c"},
        {"a;b;c", ";", 4, ""},  {"a;b;c", ";", 0, ""},          {"a;b;c", "", 1, ""},
        {"", ";", 1, ""},       {"a;;c", ";", 2, ""},           {"a;;c", ";", 3, "c"},
        {"abc", ";", 1, "abc"}, {"1,Иванов", ",", 2, "Иванов"},
    };
    for (const Field& f : fields)
        EXPECT_EQ(FieldOf(QString::fromUtf8(f.text), QString::fromUtf8(f.separator), f.n),
                  QString::fromUtf8(f.piece))
            << f.text << " " << f.n;

    // CountChar counts every occurrence, leading and trailing ones included: ",a,,b," has four
    // commas.
    EXPECT_EQ(CountChar(u',', QStringLiteral(",a,,b,")), 4);
    EXPECT_EQ(CountChar(u'я', QStringLiteral("заявка")), 1);
    EXPECT_EQ(CountChar(u'x', QString()), 0);

    // ColumnName gives spreadsheet-style letters that have no zero digit: 26 is Z, 27 is AA, 702
    // is ZZ and 703 is AAA. An n of 0 gives an empty name.
    const std::pair<int, const char*> columns[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                                                   {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {0, ""}};
    for (const auto& [n, name] : columns)
        EXPECT_EQ(ColumnName(n), QString::fromUtf8(name)) << n;
}

// ScriptedDialogs is installed so the test can check the messages ToOem raises. The earlier
// instance is installed again at the end.
TEST(TextTest, ToOemConvertsToCp866OrSaysItCannot) {
    TempHome home;
    ScriptedDialogs dialogs;
    Dialogs* previous = Dialogs::install(&dialogs);

    EXPECT_EQ(ToOem(QStringLiteral("Иванов Ёж 1")), QByteArray("\x88\xA2\xA0\xAD\xAE\xA2 \xF0\xA6 1"));
    EXPECT_EQ(ToOem(QString()), QByteArray());
    EXPECT_TRUE(dialogs.messages.isEmpty());

    // If any character lacks a CP866 code, ToOem returns an empty array and raises exactly one
    // message. toCp866 reports the same failure as an empty optional.
    EXPECT_EQ(ToOem(QStringLiteral("Сумма €")), QByteArray()) << "the euro sign has no place in CP866";
    EXPECT_EQ(dialogs.messages, QStringList{QStringLiteral("Не могу конвертировать строку!")});
    EXPECT_EQ(toCp866(QStringLiteral("№ 5")), QByteArray("\xFC 5"));
    EXPECT_FALSE(toCp866(QStringLiteral("Müller")).has_value());

    Dialogs::install(previous);
}

// Each case is the search text before a key, the key, and the text after. Space and backspace
// clear the text, and Cyrillic letters of either case are appended. Latin letters, digits and Ё/ё
// leave the text unchanged.
TEST(GridSearchTest, SearchTextFollowsTheKeys) {
    struct Case {
        const char* before;
        char16_t key;
        const char* after;
    };
    const Case cases[] = {
        {"", u'И', "И"},    {"И", u'в', "Ив"},  {"Ив", u'я', "Ивя"}, {"Ив", u'А', "ИвА"},
        {"Ив", u' ', ""},   {"Ив", u'\b', ""},                                           // clear
        {"Ив", u'a', "Ив"}, {"Ив", u'5', "Ив"}, {"Ив", u'Ё', "Ив"},  {"Ив", u'ё', "Ив"}, // not search letters
    };
    for (const Case& c : cases)
        EXPECT_EQ(searchTextAfterKey(QString::fromUtf8(c.before), QChar(c.key)), QString::fromUtf8(c.after))
            << c.before << " + U+" << std::hex << int(c.key);
}

// The rows are not sorted by FAM. Typed text is matched against the start of the column regardless
// of case, and the first matching row wins: "ИВА" finds Иванов at row 1 before Иванова at row 2,
// and "Ё" finds ёлкин. When nothing matches, the current row is kept; blank text moves to row 0.
TEST(GridSearchTest, PrefixAndKey) {
    fb::Table t;
    t.columns = {QStringLiteral("IDN"), QStringLiteral("FAM")};
    for (auto [idn, fam] :
         {std::pair{7, "Абрамов"}, {3, "Иванов"}, {9, "Иванова"}, {4, "ёлкин"}, {5, "Петров"}})
        t.rows.push_back({idn, QString::fromUtf8(fam)});

    struct Case {
        const char* text;
        int current, row;
    };
    const Case cases[] = {
        {"ИВА", 4, 1}, {"ива", 4, 1}, {"Иванова", 0, 2},
        {"п", 0, 4},   {"Ё", 0, 3},   {"Сидоров", 2, 2}, // no match: stays
        {"", 3, 0},    {"  ", 3, 0},                     // nothing typed: first row
    };
    for (const Case& c : cases)
        EXPECT_EQ(findPrefixRow(t, QStringLiteral("FAM"), QString::fromUtf8(c.text), c.current), c.row)
            << c.text;
    // An unknown column keeps the current row. On a table with no rows, blank text gives back the
    // passed -1 rather than row 0.
    EXPECT_EQ(findPrefixRow(t, QStringLiteral("NAIM"), QStringLiteral("А"), 2), 2) << "unknown column";
    EXPECT_EQ(findPrefixRow(fb::Table{t.columns, {}}, QStringLiteral("FAM"), QString(), -1), -1);

    // findKeyRow looks up an integer key, ignoring the case of the column name ("idn"). A key not
    // present (99) keeps the current row 3.
    EXPECT_EQ(findKeyRow(t, QStringLiteral("IDN"), 9, 0), 2);
    EXPECT_EQ(findKeyRow(t, QStringLiteral("idn"), 5, 0), 4);
    EXPECT_EQ(findKeyRow(t, QStringLiteral("IDN"), 99, 3), 3);
}

// Only the running test executable reports a version, equal to VELTRON_VERSION. An empty file and
// a missing path both give an empty string.
TEST(MachineTest, OnlyTheProgramItselfHasAVersion) {
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), QStringLiteral(VELTRON_VERSION));
    TempHome home;
    const QString other = home.file(QStringLiteral("other.exe"));
    QFile f(other);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_EQ(FileVersionText(other), QString());
    EXPECT_EQ(FileVersionText(home.file(QStringLiteral("missing.exe"))), QString());
}

// Fixture over a TestDb. exec runs one statement as its own unit of work and fails the test at
// once if runUnit reports failure.
class DbHelpersTest : public ::testing::Test {
protected:
    void exec(const QString& sql, const fb::Params& params = {}) {
        ASSERT_TRUE(db.dm().runUnit([&](UnitOfWork& u) { u.exec(sql, params); }));
    }
    TestDb db;
};

// obj_revoke rows mark a month per table, year, month and employer: is_revoke 1 means closed and 0
// means open. A month with no row reads as open, and changing any one of year, month or employer
// misses the closed row.
TEST_F(DbHelpersTest, IsMonthClosedReadsTheRowOfTableYearMonthAndEmployer) {
    exec(QStringLiteral(
        "insert into obj_revoke(idn,tabl,god,mes,is_revoke,rab) values(1,\"tabel\",2012,3,1,1)"));
    exec(QStringLiteral(
        "insert into obj_revoke(idn,tabl,god,mes,is_revoke,rab) values(1,\"esn\",2012,3,0,1)"));
    struct Case {
        const char* table;
        int year, month, employer;
        bool closed;
    };
    const Case cases[] = {
        {"tabel", 2012, 3, 1, true},     {"esn", 2012, 3, 1, false}, // a row that says open
        {"zp_karta", 2012, 3, 1, false},                             // no row: open
        {"tabel", 2012, 4, 1, false},    {"tabel", 2011, 3, 1, false}, {"tabel", 2012, 3, 2, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsMonthClosed(db.dm(), QString::fromUtf8(c.table), c.year, c.month, c.employer), c.closed)
            << c.table << " " << c.month << "/" << c.year << " employer " << c.employer;

    // Without an employer argument, IsMonthClosed takes session().CurrOrg. The value is set back
    // to 0 afterwards so it does not stay set for later code.
    session().CurrOrg = 1;
    EXPECT_TRUE(IsMonthClosed(db.dm(), QStringLiteral("tabel"), 2012, 3))
        << "the working employer by default";
    session().CurrOrg = 0;
}

// Type 2 is valid throughout 2012 yet April 2012 reports false, so only the type named as the
// sick-leave bonus counts. Its end date of 15 March 2012 still covers March.
TEST_F(DbHelpersTest, SickBonusTypeValidInTheMonth) {
    exec(QStringLiteral("insert into spr_type_artikul(id,naim,proc,date_begin,date_end) values(1,?,100,?,?)"),
         {QStringLiteral("Доплата по б/л"), QDate(2010, 1, 1), QDate(2012, 3, 15)});
    exec(QStringLiteral("insert into spr_type_artikul(id,naim,proc,date_begin,date_end) values(2,?,100,?,?)"),
         {QStringLiteral("Премия"), QDate(2010, 1, 1), QDate(2020, 1, 1)});
    EXPECT_TRUE(HasSickBonusType(db.dm(), 3, 2012)) << "valid until the 15th: still valid in March";
    EXPECT_TRUE(HasSickBonusType(db.dm(), 1, 2011));
    EXPECT_FALSE(HasSickBonusType(db.dm(), 4, 2012));
}

TEST_F(DbHelpersTest, BrigadeListOfTheYearsView) {
    TDM& dm = db.dm();
    exec(QStringLiteral("insert into spr_brig(idn,nomer,naim,rabotodat) values(5,1,?,1)"),
         {QStringLiteral("Швейная")});
    exec(QStringLiteral("insert into spr_brig(idn,nomer,naim,rabotodat) values(2,2,?,1)"),
         {QStringLiteral("Крой")});
    // Persons in brigades 5, 2, none, and 77 (which has no brigade row), all working in 2012.
    const std::pair<int, fb::Value> people[] = {{1, 5}, {2, 2}, {3, fb::Value()}, {4, 5}, {6, 77}};
    for (const auto& [idn, brigade] : people) {
        exec(QStringLiteral("insert into personal(idn,fam,brigada1) values(?,?,?)"),
             {idn, QStringLiteral("Ф"), brigade});
        exec(QStringLiteral("insert into pers_ext(idn,god) values(?,2012)"), {idn});
        exec(QStringLiteral("insert into tabel_rab(idn,god,rab1) values(?,\"2012\",\"111111111111\")"),
             {idn});
    }
    // The session year is set before CreateYearView, and the view is dropped at the end of the
    // test.
    session().CurrYear = QStringLiteral("2012");
    CreateYearView(dm, 1);
    // Expected list: "Все, # 0" first, then brigades ordered by name (Крой before Швейная).
    // Brigade 5 appears once although two persons are in it, and neither brigade 77, which has no
    // row, nor the NULL brigade appears.
    EXPECT_EQ(FillBrigadeList(dm, 2012, 1),
              (QStringList{QStringLiteral("Все, # 0"), QStringLiteral("Крой, # 2"),
                           QStringLiteral("Швейная, # 5")}));
    DropYearView(dm, 1);
}

TEST(FilesTest, CopyKeepsContentAndDate) {
    TempHome home;
    const QString source = home.file(QStringLiteral("реестр.dbf"));
    const QString target = home.file(QStringLiteral("копия.dbf"));
    QFile f(source);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The explicit length of 10 keeps the embedded zero byte and everything after it, which a
    // plain C-string literal would cut off.
    f.write(QByteArray("\x03\x00 bytes\r\n", 10));
    f.close();
    const QDateTime old(QDate(2012, 5, 12), QTime(10, 30, 15));
    // The file is opened again because setFileTime needs an open file. The modification time is
    // moved back to a known past value.
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    f.close();
    // The target already exists with longer content, so the copy must replace it entirely rather
    // than overwrite only its start.
    QFile existing(target);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("a longer older content that must go away");
    existing.close();

    // The result must hold exactly the source bytes and carry the source's modification time. A
    // missing source must throw runtime_error.
    CopyFileKeepDate(source, target);

    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("\x03\x00 bytes\r\n", 10));
    EXPECT_EQ(QFileInfo(target).lastModified(), old);

    EXPECT_THROW(CopyFileKeepDate(home.file(QStringLiteral("missing")), target), std::runtime_error);
}

// A one-request-per-connection HTTP server in this thread: DownloadFile's own event loop serves it.
class TinyHttpServer {
public:
    // Listens on loopback at a free port. Each readyRead appends to request until the blank line
    // that ends the headers. Only a GET of /downloads/history.txt gets 200 with body200; anything
    // else gets 404 with a small HTML page. The socket is then closed.
    TinyHttpServer() {
        server.listen(QHostAddress::LocalHost);
        QObject::connect(&server, &QTcpServer::newConnection, [this] {
            QTcpSocket* socket = server.nextPendingConnection();
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                request += socket->readAll();
                if (!request.contains("\r\n\r\n"))
                    return;
                const bool found = request.startsWith("GET /downloads/history.txt ");
                const QByteArray body = found ? body200 : QByteArray("<html>not here</html>");
                socket->write((found ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n") +
                              QByteArray("Content-Length: ") + QByteArray::number(body.size()) +
                              "\r\nConnection: close\r\n\r\n" + body);
                socket->disconnectFromHost();
                // request is one member shared by every connection, so it is cleared after each
                // reply to start the next request empty.
                request.clear();
            });
        });
    }
    QString url(const char* path) const {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(server.serverPort()).arg(QLatin1String(path));
    }

    QTcpServer server;
    QByteArray request;
    // 5000 bytes of 'v' followed by a CRLF line with Cyrillic text, so the comparison checks the
    // full length and non-ASCII bytes.
    QByteArray body200 = QByteArray(5000, 'v') + "\r\nверсия 2012.1\r\n";
};

// Four outcomes are covered. Success writes exactly the body. A 404 returns false and creates no
// file. An unreachable server returns false and leaves the earlier file untouched. Text that is
// not a URL returns false.
TEST(FilesTest, DownloadWritesTheBodyOrFails) {
    TempHome home;
    TinyHttpServer http;
    ASSERT_TRUE(http.server.isListening());
    const QString target = home.file(QStringLiteral("history.txt"));

    ASSERT_TRUE(DownloadFile(http.url("/downloads/history.txt"), target));
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), http.body200);
    file.close();

    const QString missing = home.file(QStringLiteral("zarvex.zip"));
    EXPECT_FALSE(DownloadFile(http.url("/downloads/zarvex.zip"), missing)) << "an error page is not the file";
    EXPECT_FALSE(QFileInfo::exists(missing));

    // The port is saved before close so the next URL points at the same port with nothing
    // listening.
    const quint16 port = http.server.serverPort();
    http.server.close();
    EXPECT_FALSE(DownloadFile(QStringLiteral("http://127.0.0.1:%1/downloads/history.txt").arg(port), target));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), http.body200) << "a failed download leaves the earlier file as it was";
    EXPECT_FALSE(DownloadFile(QStringLiteral("not a url"), target));
}

} // namespace

// checkedName returns a whole identifier unchanged. Empty text, a leading digit, a trailing
// newline, a space, a semicolon or a quote each make it throw DbError.
TEST(SqlNamesTest, OnlyAWholeIdentifierPasses) {
    EXPECT_EQ(checkedName(QStringLiteral("ESN2005_3_1")), QStringLiteral("ESN2005_3_1"));
    for (const char* bad : {"", "1ESN", "ESN2005_3_1\n", "ESN; drop table personal", "esn\"x", "ESN 1"})
        EXPECT_THROW(checkedName(QString::fromUtf8(bad)), fb::DbError) << bad;
}
