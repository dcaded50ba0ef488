// The Firebird layer against a real database on a temporary file: types, NULLs, texts in both
// directions, parameters that carry SQL-looking text, and the dialect-1 literals the program's
// SQL is written in.
#include "data/fb/attachment.h"
#include "data/fb/db_error.h"
#include "data/fb/query.h"
#include "data/fb/transaction.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

namespace {

// Fixture: each test gets a newly created database under its own TempHome, holding one table T
// whose columns cover integer, varchar, char, date, double, two numeric widths and smallint.
// Because home is declared before db, it is built first and destroyed last.
class FbLayer : public ::testing::Test {
protected:
    void SetUp() override {
        db = fb::Attachment::create(testDatabase(home.file(QStringLiteral("layer.fdb"))), testCredentials());
        run(QStringLiteral("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, S VARCHAR(60), C CHAR(5), "
                           "D DATE, M DOUBLE PRECISION, N92 NUMERIC(9,2), N152 NUMERIC(15,2), SM SMALLINT)"));
    }

    // Runs one statement in its own write transaction and commits it, so each call's effect is in
    // place before the next read. If execute throws, the exception leaves before commit is
    // reached.
    void run(const QString& sql, const fb::Params& params = {}) {
        fb::Transaction tx;
        tx.start(db, fb::TxMode::Write);
        fb::Query q;
        q.bindTo(db, tx);
        q.execute(sql, params);
        // q is reset to a default Query before the commit, so the query that ran the statement is
        // no longer held when the transaction ends.
        q = fb::Query();
        tx.commit();
    }

    // Reads in a browse transaction. fetchAll returns the whole result as a Table value, so the
    // rows stay usable after tx and q go out of scope without a commit.
    fb::Table read(const QString& sql, const fb::Params& params = {}) {
        fb::Transaction tx;
        tx.start(db, fb::TxMode::Browse);
        fb::Query q;
        q.bindTo(db, tx);
        return q.fetchAll(sql, params);
    }

    TempHome home;
    fb::Attachment db;
};

// Mon$database and rdb$database each give one row, so their cross join yields exactly one row,
// carrying the dialect and the character set.
TEST_F(FbLayer, DatabaseIsDialectOneWin1251) {
    const fb::Table t = read(QStringLiteral("select mon$sql_dialect, trim(rdb$character_set_name) "
                                            "from mon$database, rdb$database"));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].toInt(), 1);
    EXPECT_EQ(t.rows[0][1].toString(), QStringLiteral("WIN1251"));
}

// Row 1 fills every column through parameters and row 2 sets only the key, so every other column
// of row 2 must read back as NULL.
TEST_F(FbLayer, ValuesRoundTripThroughParameters) {
    const QDateTime when(QDate(2012, 5, 12), QTime(0, 0));
    run(QStringLiteral("insert into T (ID, S, C, D, M, N92, N152, SM) values (?, ?, ?, ?, ?, ?, ?, ?)"),
        {1, QStringLiteral("Щербаков Ёж"), QStringLiteral("Ж"), when, 1234567.891, 10.25, 99999.99, -7});
    run(QStringLiteral("insert into T (ID) values (?)"), {2});

    const fb::Table t = read(QStringLiteral("select * from T order by ID"));
    ASSERT_EQ(t.rows.size(), 2u);
    const fb::Row& full = t.rows[0];
    EXPECT_EQ(full[t.column("S")].toString(), QStringLiteral("Щербаков Ёж"));
    // A one-letter value stored in CHAR(5) must come back without its trailing blanks.
    EXPECT_EQ(full[t.column("C")].toString(), QStringLiteral("Ж")) << "CHAR padding is trimmed";
    EXPECT_EQ(full[t.column("D")].toDateTime(), when);
    EXPECT_DOUBLE_EQ(full[t.column("M")].toDouble(), 1234567.891);
    EXPECT_DOUBLE_EQ(full[t.column("N92")].toDouble(), 10.25);
    EXPECT_DOUBLE_EQ(full[t.column("N152")].toDouble(), 99999.99);
    EXPECT_EQ(full[t.column("SM")].toInt(), -7);

    const fb::Row& empty = t.rows[1];
    for (const char* column : {"S", "C", "D", "M", "N92", "N152", "SM"})
        EXPECT_TRUE(empty[t.column(QString::fromLatin1(column))].isNull()) << column;
    // A NULL value still converts: to 0.0 as a double and to an empty QString as text.
    EXPECT_EQ(empty[t.column("M")].toDouble(), 0.0);
    EXPECT_EQ(empty[t.column("S")].toString(), QString());
}

TEST_F(FbLayer, NullParameterStoresNull) {
    // A default fb::Value and nullptr must both bind as NULL.
    run(QStringLiteral("insert into T (ID, S, D) values (?, ?, ?)"), {3, fb::Value(), nullptr});
    const fb::Table t = read(QStringLiteral("select S, D from T where ID = 3"));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_TRUE(t.rows[0][0].isNull());
    EXPECT_TRUE(t.rows[0][1].isNull());
}

TEST_F(FbLayer, TextThatLooksLikeSqlIsStoredVerbatim) {
    // Each name contains quotes, a semicolon or comment marks. Passed as parameters, every one
    // must come back character for character.
    const QStringList names = {QStringLiteral("О\"Брайен"), QStringLiteral("д'Артаньян"),
                               QStringLiteral("Иванов; drop table T"), QStringLiteral("Петров -- комментарий"),
                               QStringLiteral("\"; delete from T; --'")};
    int id = 10;
    for (const QString& name : names)
        run(QStringLiteral("insert into T (ID, S) values (?, ?)"), {id++, name});
    const fb::Table t = read(QStringLiteral("select S from T where ID >= 10 order by ID"));
    ASSERT_EQ(int(t.rows.size()), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(t.rows[size_t(i)][0].toString(), names[i]);
    // Found again by equality through a parameter.
    EXPECT_EQ(read(QStringLiteral("select ID from T where S = ?"), {names[0]}).rows.size(), 1u);
}

// A character with no WIN1251 code must make the insert throw DbError. Since run commits nothing
// when it fails, no row 20 may exist afterwards.
TEST_F(FbLayer, TextOutsideWin1251IsRefusedNotMangled) {
    EXPECT_THROW(run(QStringLiteral("insert into T (ID, S) values (?, ?)"), {20, QStringLiteral("日本")}),
                 fb::DbError);
    EXPECT_TRUE(read(QStringLiteral("select * from T where ID = 20")).rows.empty());
}

TEST_F(FbLayer, DialectOneLiterals) {
    // Double quotes are string literals; dates are written 12-MAY-2012 and match LIKE on the month.
    run(QStringLiteral("insert into T (ID, S, D) values (30, \"в кавычках\", \"12-MAY-2012\")"));
    run(QStringLiteral("insert into T (ID, S, D) values (31, \"другой\", \"01-JUN-2012\")"));
    const fb::Table t = read(QStringLiteral("select ID, S, D from T where D like \"%MAY%\""));
    ASSERT_EQ(t.rows.size(), 1u);
    EXPECT_EQ(t.rows[0][0].toInt(), 30);
    EXPECT_EQ(t.rows[0][1].toString(), QStringLiteral("в кавычках"));
    EXPECT_EQ(t.rows[0][2].toDate(), QDate(2012, 5, 12));
    // Converted to text, a date prints as day.month.year, not in the form of the SQL literal it
    // was inserted with.
    EXPECT_EQ(t.rows[0][2].toString(), QStringLiteral("12.05.2012"));
    // The current date is written the dialect-1 way.
    EXPECT_EQ(read(QStringLiteral("select cast(\"NOW\" as date) from rdb$database")).rows[0][0].toDate(),
              QDate::currentDate());
}

// Walks the result one row at a time with open and next instead of fetchAll. Field names match
// regardless of case ("name", "Five", "NAME"), and an unknown name throws DbError from field but
// returns false from hasField.
TEST_F(FbLayer, ColumnsByNameAndIndex) {
    run(QStringLiteral("insert into T (ID, S) values (40, \"x\")"));
    fb::Transaction tx;
    tx.start(db, fb::TxMode::Browse);
    fb::Query q;
    q.bindTo(db, tx);
    q.open(QStringLiteral("select ID, S as name, 5 as five from T where ID = ?"), {40});
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.columnCount(), 3);
    EXPECT_EQ(q.field("name").toString(), QStringLiteral("x"));
    EXPECT_EQ(q.field("Five").toInt(), 5);
    EXPECT_EQ(q.value(0).toInt(), 40);
    EXPECT_TRUE(q.hasField("NAME"));
    EXPECT_FALSE(q.hasField("nothing"));
    EXPECT_THROW(q.field("nothing"), fb::DbError);
    // Only one row has ID 40, so a second next must report the end.
    EXPECT_FALSE(q.next());
}

// A DbError must carry both the server's message, which names the bad column, and the exact SQL
// text. The second insert of ID 50 breaks the primary key and must throw.
TEST_F(FbLayer, ErrorsCarryFirebirdTextAndStatement) {
    const QString sql = QStringLiteral("select NO_SUCH_COLUMN from T");
    try {
        read(sql);
        // Reached only if read returned without throwing.
        FAIL() << "expected an error";
    } catch (const fb::DbError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("NO_SUCH_COLUMN"))) << e.message().toStdString();
        EXPECT_EQ(e.sql(), sql);
    }
    run(QStringLiteral("insert into T (ID) values (50)"));
    EXPECT_THROW(run(QStringLiteral("insert into T (ID) values (50)")), fb::DbError) << "primary key";
}

} // namespace
