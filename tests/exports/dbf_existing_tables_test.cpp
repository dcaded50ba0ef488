// Tables already in the export folder: a table of the caller's fields keeps its order, any other
// is replaced, records are added after the ones there when asked, and indexes that no longer
// match go.

#include "support/dbf_reader.h"
#include "support/qt_printers.h"

#include "exports/dbf/writer.h"
#include "exports/export_error.h"

#include <QTemporaryDir>

namespace {

using dbf::CodePage;
using dbf::Field;

void writeTable(const QString& path, const QList<Field>& fields, CodePage codePage,
                const QList<dbf::Record>& records) {
    dbf::Writer w = dbf::Writer::create(path, fields, codePage);
    for (const dbf::Record& r : records)
        w.append(r);
    w.commit();
}

const QList<Field> kForm = {Field::text("FAM", 20), Field::number("SUMMA", 10, 2), Field::date("DATA_R")};

// The field list as dbfread reads it: "NAME C20.0" each.
QStringList layoutOf(const dbfread::Table& t) {
    QStringList list;
    for (const auto& f : t.fields()) {
        const QJsonObject o = f.toObject();
        list.append(QStringLiteral("%1 %2%3.%4")
                        .arg(o[u"name"].toString(), o[u"type"].toString())
                        .arg(o[u"length"].toInt())
                        .arg(o[u"decimals"].toInt()));
    }
    return list;
}

// A table there is rewritten in its own order only when it has exactly the caller's fields; any
// other field list (another export's table of the same name, an older layout) is replaced by the
// caller's, never filled: filling it wrote the callers' records into a foreign layout.
TEST(DbfExistingTables, ARewriteKeepsATableOfTheSameFieldsAndReplacesAnyOther) {
    const QList<Field> callers = {Field::text("FAM", 20), Field::number("SUMMA", 10, 2), Field::date("DATA_R")};
    const QStringList ours = {"FAM C20.0", "SUMMA N10.2", "DATA_R D8.0"};
    const struct {
        const char* what;
        QList<Field> there; // empty: no table there
        QStringList written;
    } cases[] = {
        {"no table there", {}, ours},
        {"the same fields", callers, ours},
        {"the same fields in another order",
         {Field::date("DATA_R"), Field::text("FAM", 20), Field::number("SUMMA", 10, 2)},
         {"DATA_R D8.0", "FAM C20.0", "SUMMA N10.2"}},
        {"a field of another width", {Field::text("FAM", 30), Field::number("SUMMA", 10, 2), Field::date("DATA_R")}, ours},
        {"a field of other decimals", {Field::text("FAM", 20), Field::number("SUMMA", 10, 0), Field::date("DATA_R")}, ours},
        {"a field of another type", {Field::text("FAM", 20), Field::number("SUMMA", 10, 2), Field::text("DATA_R", 8)}, ours},
        {"a field more", {Field::text("FAM", 20), Field::number("SUMMA", 10, 2), Field::date("DATA_R"), Field::text("INNFL", 12)},
         ours},
        {"a field less", {Field::text("FAM", 20), Field::number("SUMMA", 10, 2)}, ours},
        {"another export's table", {Field::text("INNFL", 12), Field::text("FAMFL", 40), Field::number("SUMMA", 15, 2)}, ours},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("pers0001.dbf"));
        if (!c.there.isEmpty())
            writeTable(path, c.there, CodePage::Cp866, {{{"SUMMA", Money::fromRoubles(7)}}, {{"SUMMA", Money::fromRoubles(8)}}});

        dbf::Writer w = dbf::Writer::rewrite(path, callers, CodePage::Cp1251);
        w.append({{"FAM", u"Новая запись"}, {"SUMMA", Money::fromUnits(1000000)}, {"DATA_R", QDate(1970, 5, 1)}});
        w.commit();

        const dbfread::Table t = dbfread::read(path);
        EXPECT_EQ(layoutOf(t), c.written);
        // A rewrite holds only the new records, in the caller's code page.
        ASSERT_EQ(t.count(), 1);
        EXPECT_EQ(t.ldid(), 201);
        EXPECT_EQ(t.record(0)[u"FAM"].toString(), QStringLiteral("Новая запись"));
        EXPECT_EQ(t.raw(0, QStringLiteral("SUMMA")), QStringLiteral("    100.00"));
        EXPECT_EQ(t.record(0)[u"DATA_R"].toString(), QStringLiteral("1970-05-01"));
        EXPECT_EQ(dbfread::filesIn(dir.path()), QStringList{QStringLiteral("pers0001.dbf")});
    }
}

// A field type the program does not write (a memo) makes the table another one: replaced too.
TEST(DbfExistingTables, ATableWithAFieldTypeTheProgramDoesNotWriteIsReplaced) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("TRSTA.DBF"));
    writeTable(path, {Field::text("FAM", 20), Field::text("NOTE", 10)}, CodePage::Cp866, {{{"FAM", u"Был"}}});
    {
        // The second field's descriptor (32 bytes each after the 32-byte header): its type byte.
        QFile table(path);
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        table.seek(32 + 32 + 11);
        table.putChar('M');
    }
    dbf::Writer w = dbf::Writer::rewrite(path, {Field::text("FAM", 20), Field::text("NOTE", 10)}, CodePage::Cp866);
    w.append({{"FAM", u"Стал"}, {"NOTE", u"текст"}});
    w.commit();
    const dbfread::Table t = dbfread::read(path);
    EXPECT_EQ(layoutOf(t), (QStringList{"FAM C20.0", "NOTE C10.0"}));
    ASSERT_EQ(t.count(), 1);
    EXPECT_EQ(t.record(0)[u"NOTE"].toString(), QStringLiteral("текст"));
}

TEST(DbfExistingTables, AppendingAddsAfterTheRecordsThereInTheTablesOwnCodePage) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("LIST.DBF"));
    writeTable(path, kForm, CodePage::Cp1251, {{{"FAM", u"Первый"}, {"DATA_R", QDate(1970, 5, 1)}}});

    // The caller expects CP866, but the table says CP1251: the records there decide.
    dbf::Writer w = dbf::Writer::openExisting(path, CodePage::Cp866);
    EXPECT_EQ(w.codePage(), CodePage::Cp1251);
    EXPECT_EQ(w.fields(), kForm);
    w.setHeaderDate(QDate(2014, 3, 31));
    w.append({{"FAM", u"Второй"}, {"SUMMA", 12.5}});
    w.commit();

    const dbfread::Table t = dbfread::read(path);
    ASSERT_EQ(t.count(), 2);
    EXPECT_EQ(t.json[u"date"].toArray(), (QJsonArray{2014, 3, 31}));
    EXPECT_EQ(t.record(0)[u"FAM"].toString(), QStringLiteral("Первый"));
    EXPECT_EQ(t.record(0)[u"DATA_R"].toString(), QStringLiteral("1970-05-01"));
    EXPECT_EQ(t.record(1)[u"FAM"].toString(), QStringLiteral("Второй"));
    EXPECT_EQ(t.raw(1, QStringLiteral("SUMMA")), QStringLiteral("     12.50"));
}

TEST(DbfExistingTables, TheIndexBesideAWrittenTableIsDeletedAndItsMarkCleared) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SPV.DBF"));
    writeTable(path, kForm, CodePage::Cp866, {{{"FAM", u"Был"}}});
    // A table as an indexing program leaves it: marked as having a structural index beside it.
    {
        QFile table(path);
        ASSERT_TRUE(table.open(QIODevice::ReadWrite));
        table.seek(28);
        table.putChar(0x01);
    }
    for (const char* name : {"SPV.CDX", "spv.cdx", "OTHER.CDX", "SPV.NTX"}) {
        QFile index(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(index.open(QIODevice::WriteOnly));
        index.write("index");
    }

    dbf::Writer w = dbf::Writer::openExisting(path, CodePage::Cp866);
    w.append({{"FAM", u"Стал"}});
    w.commit();

    EXPECT_EQ(
        dbfread::filesIn(dir.path()),
        (QStringList{QStringLiteral("OTHER.CDX"), QStringLiteral("SPV.DBF"), QStringLiteral("SPV.NTX")}));
    const dbfread::Table t = dbfread::read(path);
    EXPECT_EQ(t.json[u"flags"].toInt() & 0x01, 0);
    EXPECT_EQ(t.count(), 2);
}

TEST(DbfExistingTables, AFileThatIsNoTableIsRefusedAndLeftAsItIs) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("SPV.DBF"));
    {
        QFile notATable(path);
        ASSERT_TRUE(notATable.open(QIODevice::WriteOnly));
        notATable.write("Это не таблица");
    }
    EXPECT_THROW(dbf::Writer::openExisting(path, CodePage::Cp866), ExportError);
    EXPECT_THROW(dbf::Writer::rewrite(path, kForm, CodePage::Cp866), ExportError);
    EXPECT_EQ(dbfread::bytesOf(path), QByteArray("Это не таблица"));
    EXPECT_EQ(dbfread::filesIn(dir.path()), QStringList{QStringLiteral("SPV.DBF")});
}

} // namespace
