// The DBF reader on damaged tables (the classifier's distribution files come from outside): it
// reads every record a table holds or throws ExportError, never reads past a record, and never
// takes a table cut short for a whole one.
#include "exports/dbf/reader.h"
#include "exports/export_error.h"
#include "fuzz_check.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir* scratch = nullptr;

quint32 little(const uint8_t* p, int bytes) {
    quint32 v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = v << 8 | p[i];
    return v;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    scratch = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/veltron-fuzz-XXXXXX"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString path = scratch->filePath(QStringLiteral("table.dbf"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate), "scratch file");
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    try {
        dbf::Reader reader = dbf::Reader::open(path, dbf::CodePage::Cp866);
        int widths = 1;
        for (const dbf::Field& f : reader.fields()) {
            FUZZ_CHECK(f.width >= 0, "a field of negative width");
            widths += f.width;
        }
        int records = 0;
        while (reader.next()) {
            ++records;
            for (int i = 0; i < reader.fields().size(); ++i)
                FUZZ_CHECK(reader.text(i).size() <= reader.fields()[i].width, "a value wider than its field");
        }
        // All records read: the file holds all of them, as its header counts and sizes them.
        FUZZ_CHECK(size >= 12, "a table without a header read");
        const quint64 headerLength = little(data + 8, 2), recordLength = little(data + 10, 2);
        const quint64 count = quint64(reader.recordCount());
        FUZZ_CHECK(quint64(widths) <= recordLength, "fields wider than the record");
        FUZZ_CHECK(headerLength + count * recordLength <= size,
                   QStringLiteral("%1 records of %2 bytes read from a file of %3 bytes")
                       .arg(count).arg(recordLength).arg(size));
        FUZZ_CHECK(records <= reader.recordCount(), "more records than the header counts");
    } catch (const ExportError& e) {
        FUZZ_CHECK(!e.message().isEmpty(), "an error without a message");
    }
    return 0;
}
