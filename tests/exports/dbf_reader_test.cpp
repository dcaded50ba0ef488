// Reading tables that come from outside (the classifier's distribution files): every record of a
// whole table, and an error, never a shorter table, for a file that is cut or whose header does
// not fit its records.
#include "support/qt_printers.h"

#include "exports/dbf/reader.h"
#include "exports/dbf/writer.h"
#include "exports/export_error.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using dbf::CodePage;
using dbf::Field;

// The record length checked below comes from these fields: NAME's 40 bytes and CODE's 13, plus one
// leading byte.
const QList<Field> kFields = {Field::text("NAME", 40), Field::text("CODE", 13)};

QString writeClassifier(const QTemporaryDir& dir, int records) {
    const QString path = dir.filePath(QStringLiteral("KLADR.DBF"));
    dbf::Writer w = dbf::Writer::create(path, kFields, CodePage::Cp866);
    // CODE is "77" followed by the index padded with zeros to 11 digits; record 2, for example,
    // gives "7700000000002".
    for (int i = 0; i < records; ++i)
        w.append({{QStringLiteral("NAME"), QStringLiteral("Населённый пункт %1").arg(i)},
                  {QStringLiteral("CODE"), QStringLiteral("77%1").arg(i, 11, 10, QChar(u'0'))}});
    w.commit();
    return path;
}

// Every name of the table, or the error's message.
QStringList readAll(const QString& path) {
    QStringList names;
    // An ExportError from open, requireField or any later next replaces every name with one
    // "error: " line. A cut table therefore cannot pass as a shorter list.
    try {
        dbf::Reader r = dbf::Reader::open(path, CodePage::Cp866);
        const int name = r.requireField(QStringLiteral("NAME"));
        while (r.next())
            names << r.text(name);
    } catch (const ExportError& e) {
        return {QStringLiteral("error: ") + e.message()};
    }
    return names;
}

QByteArray contents(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void overwrite(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

TEST(DbfReader, AWholeTableReadsEveryRecord) {
    QTemporaryDir dir;
    const QStringList names = readAll(writeClassifier(dir, 3));
    ASSERT_EQ(names.size(), 3) << names.join(u'|').toStdString();
    EXPECT_EQ(names[2], QStringLiteral("Населённый пункт 2"));
}

TEST(DbfReader, ACutOrInconsistentTableIsAnErrorNeverAShorterTable) {
    QTemporaryDir dir;
    const QString path = writeClassifier(dir, 3);
    const QByteArray whole = contents(path);
    // The header length is read as a little-endian 16-bit number from bytes 8–9, and the record
    // length likewise from bytes 10–11.
    const int header = quint8(whole[8]) | quint8(whole[9]) << 8;
    const int record = quint8(whole[10]) | quint8(whole[11]) << 8;
    ASSERT_EQ(record, 1 + 40 + 13);

    struct Case {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"cut inside the last record", whole.left(header + 2 * record + 10)},
        {"cut after the second record", whole.left(header + 2 * record)},
        {"cut inside the field list", whole.left(40)},
        {"cut after the header", whole.left(header)},
        {"a record length shorter than the fields", [&] {
             QByteArray b = whole;
             // A record length of 20 is below the 54 bytes the fields need, so the header does not
             // fit its own fields.
             b[10] = char(20);
             b[11] = 0;
             return b;
         }()},
    };
    for (const Case& c : cases) {
        overwrite(path, c.bytes);
        const QStringList read = readAll(path);
        // Each cut or broken file must give exactly one entry, the error, and never a list of
        // names.
        ASSERT_EQ(read.size(), 1) << c.what << ": " << read.join(u'|').toStdString();
        EXPECT_TRUE(read[0].startsWith(QStringLiteral("error: "))) << c.what << ": " << read[0].toStdString();
    }
}

} // namespace
