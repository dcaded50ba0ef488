/*
 * Reads dBase tables through shapelib and yields the trimmed text of character fields. open waits
 * for the table's folder to settle and opens the file read-only. It records each field with its
 * byte offset in the raw record, and picks the code page from the header or the fallback. next
 * steps through records, skipping deleted ones. text decodes a field's bytes through a 256-entry
 * table built once per code page.
 */
#include "exports/dbf/reader.h"

#include "exports/export_error.h"
#include "exports/folder_lock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

namespace dbf {

namespace {

// Decodes every byte value once. If the converter is unknown the bytes are taken as Latin-1, and
// any position the decoded text does not reach becomes '?'.
std::array<QChar, 256> decodedBytes(CodePage codePage) {
    QByteArray all(256, '\0');
    for (int i = 0; i < 256; ++i)
        all[i] = char(i);
    QStringDecoder decoder(codePage == CodePage::Cp866 ? "IBM866" : "windows-1251", QStringConverter::Flag::Stateless);
    const QString text = decoder.isValid() ? decoder.decode(all) : QString::fromLatin1(all);
    std::array<QChar, 256> chars{};
    for (int i = 0; i < 256; ++i)
        chars[size_t(i)] = i < text.size() ? text[i] : QChar(u'?');
    return chars;
}

// One decoding of all the bytes per code page: a classifier holds millions of values, and a
// converter per value (or per table opened) would cost more than reading the file.
const std::array<QChar, 256>& charsOf(CodePage codePage) {
    static const std::array<QChar, 256> cp866 = decodedBytes(CodePage::Cp866);
    static const std::array<QChar, 256> cp1251 = decodedBytes(CodePage::Cp1251);
    return codePage == CodePage::Cp866 ? cp866 : cp1251;
}

} // namespace

Reader Reader::open(const QString& path, CodePage fallback) {
    // A table of a set whose writer was killed mid-move is read only once the set is whole again.
    exports::settleBeforeReading(QFileInfo(path).absolutePath());
    Reader reader;
    reader.m_path = path;
    reader.m_handle = DBFOpen(QFile::encodeName(path).constData(), "rb");
    if (!reader.m_handle)
        throw ExportError(QStringLiteral("Не удалось открыть таблицу %1").arg(QDir::toNativeSeparators(path)),
                          QStringLiteral("DBFOpen failed: not a dBase table or not readable"));
    const int count = DBFGetFieldCount(reader.m_handle);
    // Offsets accumulate widths: with fields 10 and 8 wide, the first starts at byte 1 and the
    // second at byte 11.
    int offset = 1; // the deletion mark comes first
    for (int i = 0; i < count; ++i) {
        char name[12] = {};
        int width = 0, decimals = 0;
        DBFGetFieldInfo(reader.m_handle, i, name, &width, &decimals);
        const char type = DBFGetNativeFieldType(reader.m_handle, i);
        reader.m_fields.append({QString::fromLatin1(name), FieldType(type), width, decimals});
        reader.m_offsets.append(offset);
        offset += width;
    }
    reader.m_recordCount = DBFGetRecordCount(reader.m_handle);
    // The language-driver byte wins when it names one of the two code pages; zero or any other
    // value takes the caller's fallback.
    reader.m_codePage = codePageOfLanguageDriver(reader.m_handle->iLanguageDriver).value_or(fallback);
    // The whole table is copied into the reader, so text() needs no lookup of the code page.
    reader.m_chars = charsOf(reader.m_codePage);
    return reader;
}

// Starts from the default members, with a null handle, so the assignment it delegates to has
// nothing to close.
Reader::Reader(Reader&& other) noexcept { *this = std::move(other); }

Reader& Reader::operator=(Reader&& other) noexcept {
    if (this != &other) {
        if (m_handle)
            DBFClose(m_handle);
        // The source loses its handle and current record, so its destructor does not close the
        // same file a second time.
        m_handle = std::exchange(other.m_handle, nullptr);
        m_path = std::move(other.m_path);
        m_fields = std::move(other.m_fields);
        m_offsets = std::move(other.m_offsets);
        m_codePage = other.m_codePage;
        m_chars = other.m_chars;
        m_recordCount = other.m_recordCount;
        m_record = other.m_record;
        m_current = std::exchange(other.m_current, nullptr);
    }
    return *this;
}

Reader::~Reader() {
    if (m_handle)
        DBFClose(m_handle);
}

void Reader::fail(const QString& detail) const {
    throw ExportError(QStringLiteral("Таблица %1 повреждена или неполна").arg(QDir::toNativeSeparators(m_path)),
                      detail);
}

int Reader::requireField(const QString& name) const {
    const int index = fieldIndex(name);
    if (index < 0)
        throw ExportError(QStringLiteral("В таблице %1 нет поля %2").arg(QDir::toNativeSeparators(m_path), name));
    return index;
}

bool Reader::next() {
    // m_record starts at −1, so the first call reads record 0. Once past the end, later calls keep
    // returning false.
    while (++m_record < m_recordCount) {
        m_current = DBFReadTuple(m_handle, m_record);
        // A null tuple means shapelib could not read the record. Failing here keeps a truncated
        // file from passing as a shorter table.
        if (!m_current)
            fail(QStringLiteral("record %1 of %2 cannot be read").arg(m_record + 1).arg(m_recordCount));
        // A '*' in the first byte marks a deleted record; any other byte, blank included, counts
        // as live.
        if (m_current[0] != '*')
            return true;
    }
    m_current = nullptr;
    return false;
}

QString Reader::text(int field) const {
    // With no current record (before the first next or after the last) or an index out of range,
    // the result is empty rather than an error.
    if (!m_current || field < 0 || field >= m_fields.size())
        return {};
    const char* bytes = m_current + m_offsets[field];
    int length = m_fields[field].width;
    // Trailing blanks and zero bytes are cut, leading ones stay; a field of all blanks gives an
    // empty string.
    while (length > 0 && (bytes[length - 1] == ' ' || bytes[length - 1] == '\0'))
        --length;
    QString text(length, Qt::Uninitialized);
    QChar* out = text.data();
    for (int i = 0; i < length; ++i)
        out[i] = m_chars[uchar(bytes[i])];
    return text;
}

} // namespace dbf
