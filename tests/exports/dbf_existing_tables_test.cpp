// Tables already in the export folder: the receiving program's own blank forms keep their field
// list, records are added after the ones there, and indexes that no longer match go.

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

TEST(DbfExistingTables, ARewriteKeepsTheFieldListOfTheTableThereElseTakesTheCallers) {
    QTemporaryDir dir;
    const QString form = dir.filePath(QStringLiteral("FORM.DBF"));
    writeTable(form, kForm, CodePage::Cp866, {{{"FAM", u"Старый"}}, {{"FAM", u"Старый 2"}}});
    const QString fresh = dir.filePath(QStringLiteral("FRESH.DBF"));
    const QList<Field> callers = {Field::text("FAM", 30), Field::number("SUMMA", 12, 2)};

    for (const QString& path : {form, fresh}) {
        dbf::Writer w = dbf::Writer::rewrite(path, callers, CodePage::Cp1251);
        w.append({{"FAM", u"Новая запись"}, {"SUMMA", Money::fromUnits(1000000)}});
        w.commit();
    }

    const dbfread::Table kept = dbfread::read(form);
    EXPECT_EQ(kept.fields(),
              (QJsonArray{
                  QJsonObject{{"name", "FAM"}, {"type", "C"}, {"length", 20}, {"decimals", 0}},
                  QJsonObject{{"name", "SUMMA"}, {"type", "N"}, {"length", 10}, {"decimals", 2}},
                  QJsonObject{{"name", "DATA_R"}, {"type", "D"}, {"length", 8}, {"decimals", 0}},
              }));
    // A rewrite holds only the new records, in the caller's code page.
    ASSERT_EQ(kept.count(), 1);
    EXPECT_EQ(kept.ldid(), 201);
    EXPECT_EQ(kept.record(0)[u"FAM"].toString(), QStringLiteral("Новая запись"));
    EXPECT_EQ(kept.raw(0, QStringLiteral("SUMMA")), QStringLiteral("    100.00"));

    const dbfread::Table created = dbfread::read(fresh);
    EXPECT_EQ(created.fieldNames(), (QStringList{QStringLiteral("FAM"), QStringLiteral("SUMMA")}));
    EXPECT_EQ(created.fields()[0].toObject()[u"length"].toInt(), 30);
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
