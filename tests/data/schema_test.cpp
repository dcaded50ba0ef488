// A created database: every table and column the program relies on, the reference rows it
// starts with, and the ways the schema grows (employers, per-period tables of earlier years).
#include "cli/cli.h"
#include "data/schema.h"
#include "support/test_env.h"

#include <QCryptographicHash>
#include <QFile>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// "TABLE COLUMN" lines of tests/data/expected_schema.txt, main database first, then "[kladr]".
struct ExpectedSchema {
    // Pairs of table and column name, in the order they appear in the file.
    QList<QPair<QString, QString>> main, kladr;
};

// Lines before "[kladr]" go to main, lines after it to kladr; blank lines are skipped, and a line
// with one word gets an empty column name.
ExpectedSchema expectedSchema() {
    QFile file(QStringLiteral(VELTRON_TEST_DATA_DIR "/expected_schema.txt"));
    // A failed open is recorded but not fatal; readAll then gives nothing and the callers' size
    // checks fail.
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    ExpectedSchema result;
    auto* target = &result.main;
    for (const QString& raw : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (line == u"[kladr]") {
            target = &result.kladr;
            continue;
        }
        // Skipping empty parts lets the columns be separated by several blanks; words after the
        // second are ignored.
        const QStringList parts = line.split(u' ', Qt::SkipEmptyParts);
        target->append({parts.value(0), parts.value(1)});
    }
    return result;
}

// Builds "TABLE COLUMN" strings of the user tables' columns, in the same shape as the
// expected-schema lines; trim removes the padding the system table names carry.
QSet<QString> columnsOf(fb::Query& q) {
    QSet<QString> result;
    const fb::Table t = q.fetchAll(QStringLiteral("select trim(rdb$relation_name) || ' ' || trim(rdb$field_name) "
                                                  "from rdb$relation_fields where rdb$system_flag = 0"));
    for (const fb::Row& row : t.rows)
        result.insert(row[0].toString());
    return result;
}

void expectAllColumns(fb::Query& q, const QList<QPair<QString, QString>>& expected) {
    const QSet<QString> present = columnsOf(q);
    // Only presence is checked, so columns the file does not list do not fail the test.
    for (const auto& [table, column] : expected)
        EXPECT_TRUE(present.contains(table + u' ' + column)) << "missing " << table.toStdString() << "."
                                                             << column.toStdString();
}

TEST(Schema, MainDatabaseHasEveryTableAndColumnAndStartingRows) {
    TestDb db;
    const ExpectedSchema expected = expectedSchema();
    // More than 500 entries guards against a read that silently returned an empty or short file.
    ASSERT_GT(expected.main.size(), 500);
    expectAllColumns(db.dm().Temp, expected.main);

    fb::Query& q = db.dm().Temp;
    // Dialect 1 is why these tests quote text with double quotes: in that dialect double quotes
    // delimit string literals.
    EXPECT_EQ(q.scalar(QStringLiteral("select mon$sql_dialect from mon$database")).toInt(), 1);
    EXPECT_EQ(q.scalar(QStringLiteral("select trim(rdb$character_set_name) from rdb$database")).toString(),
              QStringLiteral("WIN1251"));
    // Version 180 is the first row of the upgrade list, so a new database runs it in full.
    EXPECT_EQ(q.scalar(QStringLiteral("select val from spr_univer where idn=10")).toString(), QStringLiteral("180"));
    EXPECT_EQ(q.scalar(QStringLiteral("select val from spr_univer where idn=11")).toString(),
              QStringLiteral("Коммерческая"));
    EXPECT_EQ(q.scalar(QStringLiteral("select count(*) from rabotodat where idn=1")).toInt(), 1);
    EXPECT_EQ(q.scalar(QStringLiteral("select count(*) from rabotodat")).toInt(), 1);

    // Rates and deductions of every year before the upgrade list, in the shape the upgrade writes.
    for (int year = 2010; year <= 2014; ++year) {
        EXPECT_EQ(q.scalar(QStringLiteral("select count(*) from type_strah where god=?"), {year}).toInt(), 8) << year;
        EXPECT_GT(q.scalar(QStringLiteral("select count(*) from spr_nalog where god=?"), {year}).toInt(), 0) << year;
        EXPECT_EQ(q.scalar(QStringLiteral("select count(*) from spr_rab_calend where god=?"), {year}).toInt(), 12)
            << year;
    }
    // The 2014 row that the upgrade list starts with is part of a new database.
    EXPECT_EQ(q.scalar(QStringLiteral("select val from spr_nalog where god=2014 and vid=\"125\"")).toDouble(), 6000.0);
    // Day kinds the salary card sums.
    EXPECT_EQ(q.scalar(QStringLiteral("select count(*) from spr_tab_ob where idn in (6, 7, 11)")).toInt(), 3);
}

// The classifier database is created on its own and then opened through the same openMain used for
// the main one.
TEST(Schema, ClassifierDatabaseHasEveryTableAndColumn) {
    TempHome home;
    const QString path = home.file(QStringLiteral("kladr.fdb"));
    schema::createKladrDatabase(path, testCredentials());
    TDM dm;
    dm.openMain(path, testCredentials());
    const ExpectedSchema expected = expectedSchema();
    ASSERT_FALSE(expected.kladr.isEmpty());
    expectAllColumns(dm.Temp, expected.kladr);
}

// RAB1 exists from the start and RAB3 does not; after ensureEmployerColumns(…, 3) both
// TABEL_RAB.RAB3 and PERSONAL.BRIGADA3 exist.
TEST(Schema, EmployerColumnsAreAddedOnceAndUsable) {
    TestDb db;
    EXPECT_TRUE(schema::columnExists(db.dm(), QStringLiteral("TABEL_RAB"), QStringLiteral("RAB1")));
    EXPECT_FALSE(schema::columnExists(db.dm(), QStringLiteral("TABEL_RAB"), QStringLiteral("RAB3")));
    ASSERT_TRUE(schema::ensureEmployerColumns(db.dm(), 3));
    ASSERT_TRUE(schema::ensureEmployerColumns(db.dm(), 3)) << "a second call finds them and does nothing";
    EXPECT_TRUE(schema::columnExists(db.dm(), QStringLiteral("TABEL_RAB"), QStringLiteral("RAB3")));
    EXPECT_TRUE(schema::columnExists(db.dm(), QStringLiteral("PERSONAL"), QStringLiteral("BRIGADA3")));
    EXPECT_TRUE(db.dm().runUnit([](UnitOfWork& u) {
        // The new column takes twelve month flags; the later like "%1%" matches a value holding
        // any '1'.
        u.exec(QStringLiteral("insert into tabel_rab (idn, god, rab3) values (1, \"2012\", \"111111111111\")"));
    }));
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from tabel_rab where rab3 like \"%1%\"")).toInt(), 1);
    EXPECT_TRUE(db.dialogs().messages.isEmpty());
}

TEST(Schema, PerPeriodTablesAreCreatedWhenFirstNeeded) {
    TestDb db;
    const QStringList patterns = schema::periodTemplatePatterns();
    for (const char* pattern : {"ESN{YEAR}_{MONTH}_{EMPLOYER}", "NDFL{YEAR}_{MONTH}_{EMPLOYER}", "GNI{YEAR}_{EMPLOYER}",
                                "STAJ{YEAR}", "STAJ{YEAR}_{EMPLOYER}", "PERSONAL{EMPLOYER}"})
        EXPECT_TRUE(patterns.contains(QString::fromLatin1(pattern))) << pattern;

    EXPECT_FALSE(schema::tableExists(db.dm(), QStringLiteral("ESN2004_1_1")));
    // The placeholders are replaced by year, month and employer without zero padding: 2004, 1, 1
    // gives "ESN2004_1_1".
    EXPECT_EQ(schema::ensurePeriodTable(db.dm(), QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), 2004, 1, 1),
              QStringLiteral("ESN2004_1_1"));
    // The second call finds the table and returns the same name without error; the table it
    // created is empty.
    EXPECT_EQ(schema::ensurePeriodTable(db.dm(), QStringLiteral("ESN{YEAR}_{MONTH}_{EMPLOYER}"), 2004, 1, 1),
              QStringLiteral("ESN2004_1_1"));
    EXPECT_EQ(db.dm().Temp.scalar(QStringLiteral("select count(*) from esn2004_1_1")).toInt(), 0);
    // This pattern has no month placeholder, so the month 0 passed for it does not appear in
    // "GNI2005_2".
    EXPECT_EQ(schema::ensurePeriodTable(db.dm(), QStringLiteral("GNI{YEAR}_{EMPLOYER}"), 2005, 0, 2),
              QStringLiteral("GNI2005_2"));
    // An unknown pattern throws std::invalid_argument; the call with the year alone shows month
    // and employer have defaults.
    EXPECT_THROW(schema::ensurePeriodTable(db.dm(), QStringLiteral("NOPE{YEAR}"), 2004), std::invalid_argument);
}

TEST(Schema, ScriptSplitting) {
    // "--" comments are dropped, including the semicolons inside them, so only two statements
    // remain; the trailing comment yields no third one, and the CRLF line end is tolerated.
    const QStringList statements = schema::splitScript(QStringLiteral(
        "-- comment; with a semicolon\r\nCREATE TABLE A (\n  X INTEGER -- not a terminator\n);\n\n"
        "INSERT INTO A VALUES (1);\n-- the end\n"));
    ASSERT_EQ(statements.size(), 2);
    EXPECT_TRUE(statements[0].startsWith(QStringLiteral("CREATE TABLE A (")));
    // The terminating semicolon is removed from each statement.
    EXPECT_FALSE(statements[0].endsWith(u';'));
    EXPECT_EQ(statements[1], QStringLiteral("INSERT INTO A VALUES (1)"));
}

// SHA-1 of the file's bytes, used to prove a file was left untouched; a file that cannot be opened
// hashes as empty content.
QByteArray digest(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1);
}

TEST(CreateDbCommand, CreatesBothAndNeverOverwrites) {
    TempHome home;
    const QString main = home.file(QStringLiteral("db/main.fdb"));
    const QString kladr = home.file(QStringLiteral("db/kladr.fdb"));
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // Exit code 0 means both databases were created.
    ASSERT_EQ(runCli({QStringLiteral("create-db"), QStringLiteral("--main"), main, QStringLiteral("--kladr"), kladr},
                     out, err),
              0)
        << errText.toStdString();
    ASSERT_TRUE(QFile::exists(main));
    ASSERT_TRUE(QFile::exists(kladr));

    const QByteArray before = digest(main);
    // A second create-db on an existing file exits with 1.
    EXPECT_EQ(runCli({QStringLiteral("create-db"), QStringLiteral("--main"), main}, out, err), 1);
    // QTextStream buffers its output, so it is flushed before errText is searched.
    err.flush();
    EXPECT_TRUE(errText.contains(QStringLiteral("already exists"))) << errText.toStdString();
    // Equal digests show the refused run did not rewrite the existing file.
    EXPECT_EQ(digest(main), before);
}

TEST(CreateDbCommand, DefaultPathsComeFromTheSettings) {
    TempHome home;
    QString outText, errText;
    QTextStream out(&outText), err(&errText);
    // setup writes the settings file and creates both databases under database/ in the home
    // folder.
    ASSERT_EQ(runCli({QStringLiteral("setup")}, out, err), 0) << errText.toStdString();
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("registry.ini"))));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("database/dalver.fdb"))));
    EXPECT_TRUE(QFile::exists(home.file(QStringLiteral("database/kladr.fdb"))));
    // The settings file must give no read permission to group or others.
    EXPECT_EQ(QFile::permissions(home.file(QStringLiteral("registry.ini"))) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
              QFileDevice::Permissions());
    // A second set-up finds everything in place.
    EXPECT_EQ(runCli({QStringLiteral("setup")}, out, err), 0);
    // create-db without options targets the same configured paths, which exist now.
    EXPECT_EQ(runCli({QStringLiteral("create-db")}, out, err), 1);
}

TEST(CliArguments, BadArgumentsGiveUsageAndExitTwo) {
    // No command, an unknown command, an option without value, an unknown option, demo without
    // --employees, and a non-numeric or zero employee count.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("frobnicate")},
        {QStringLiteral("create-db"), QStringLiteral("--main")},
        {QStringLiteral("create-db"), QStringLiteral("--bogus"), QStringLiteral("x")},
        {QStringLiteral("demo")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("many")},
        {QStringLiteral("demo"), QStringLiteral("--employees"), QStringLiteral("0")},
    };
    for (const QStringList& args : cases) {
        QString outText, errText;
        QTextStream out(&outText), err(&errText);
        // Each bad argument list must exit with 2 and print the usage text to err.
        EXPECT_EQ(runCli(args, out, err), 2) << args.join(u' ').toStdString();
        err.flush();
        EXPECT_TRUE(errText.contains(QStringLiteral("Usage:"))) << args.join(u' ').toStdString();
    }
}

} // namespace
